// The lines of a mail server's replies, and the sender reading them as a
// whole dialogue from a server on loopback.
#include <string>

#include "engine/mail/mail_errors.h"
#include "engine/mail/smtp_connection.h"
#include "engine/mail/smtp_reply.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/loopback_replies.h"

namespace {

// Whatever the server answers, the sender ends with a message sent or an
// error thrown, once the server stops talking.
void CheckDialogue(std::string_view replies)
{
    static CLoopbackReplies server;
    CMailAccount account;
    account.server = "127.0.0.1";
    account.port = server.Port();
    account.userName = "ann";
    account.password = "secret";
    account.allowPasswordWithoutTls = true;
    bool sent = false;
    server.Serve(replies, [&] {
        try {
            CSMTPConnection(account).SendMessage("ann@example.test", {"bob@example.test"}, "Subject: x\r\n\r\n.\r\n");
            sent = true;
        } catch (const CSmtpReplyError&) {
        } catch (const CFrameworkException&) {
        }
    });
    // A message goes only to a server that took its data.
    if (sent) FUZZ_CHECK(replies.find("354") != std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::string_view text = FuzzText(data, size);
    CheckDialogue(text);
    CSmtpReply reply;
    while (!text.empty()) {
        std::size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);

        int code = 0;
        bool more = false;
        std::string lineText;
        if (!ParseSmtpReplyLine(line, code, more, lineText)) continue;
        FUZZ_CHECK(code >= 200 && code <= 599);
        // The line written back from its parts reads the same.
        const std::string written = std::to_string(code) + (more ? "-" : " ") + lineText;
        int codeAgain = 0;
        bool moreAgain = false;
        std::string textAgain;
        FUZZ_CHECK(ParseSmtpReplyLine(written, codeAgain, moreAgain, textAgain));
        FUZZ_CHECK(codeAgain == code && moreAgain == more && textAgain == lineText);
        reply.code = code;
        reply.lines.push_back(lineText);
    }
    (void)reply.Text();
    (void)ParseEhloExtensions(reply);
    return 0;
}
