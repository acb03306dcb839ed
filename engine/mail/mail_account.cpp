#include "engine/mail/mail_account.h"

#include <charconv>

#include "foundation/settings/app_settings.h"
#include "foundation/text/ascii.h"
#include "foundation/settings/preference_accessors.h"

CMailAccount MailAccountFromSettings(const CAppSettings& settings)
{
    CMailAccount account;
    account.server = settings.mMailServer.str();
    const std::int32_t port = settings.mMailServerPort;
    account.port = static_cast<std::uint16_t>(port >= 1 && port <= 65535 ? port : CAppSettings::kDefaultMailServerPort);
    account.userName = settings.mMailUserName.str();
    account.password = settings.mMailPassword.str();
    account.recipient = settings.mMailRecipient.str();
    const std::int32_t seconds = settings.mNetworkTimeout > 0 ? settings.mNetworkTimeout : kDefaultNetworkTimeout;
    account.timeout = std::chrono::seconds(seconds);
    account.allowPasswordWithoutTls = IsPreferenceTrue(kMailPasswordWithoutTlsKey);
    return account;
}

CMailAccount AccountForServer(const CMailAccount& account, std::string_view server)
{
    server = TrimAsciiSpace(server);
    std::string_view host = server;
    std::uint16_t port = 0;
    if (const std::size_t colon = server.rfind(':'); colon != std::string_view::npos) {
        const std::string_view digits = server.substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc() && end == digits.data() + digits.size() && value >= 1 && value <= 65535) {
            host = server.substr(0, colon);
            port = static_cast<std::uint16_t>(value);
        }
    }
    const bool ownServer = EqualsNoCase(host, account.server) && (port == 0 || port == account.port);
    if (ownServer) return account;
    CMailAccount other = account;
    other.server = std::string(host);
    other.port = port != 0 ? port : CAppSettings::kDefaultMailServerPort;
    other.userName.clear();
    other.password.clear();
    return other;
}
