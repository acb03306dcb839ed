// The links of a page that the update of a downloaded folder fetched anew,
// written as the crawl writes them before the page replaces its saved copy:
// a link to a file of the folder becomes the path to it relative to the
// page, any other link its absolute URL. The files of the folder are known
// by the URLs their comments carry, read once, when the first changed page
// needs them.
#pragma once

#include <string>

#include "engine/config/configuration.h"
#include "engine/crawl/site_index.h"
#include "engine/html/page_context.h"
#include "foundation/files/file_ref.h"

class CThread;
class CURL;

class CUpdateRelinking : public CPageContext {
public:
    // `root`: the folder being updated; `thread`: the update's own, for its
    // yields and its stop request.
    CUpdateRelinking(const CFileRef& root, CThread& thread);

    // Rewrites the body of `url`, just fetched for `file`, when it is a page
    // or a style sheet; any other body stays as it came. False when the
    // rewritten body could not be stored (the body must then not be saved).
    [[nodiscard]] bool RelinkFetchedFile(CURL& url, const CFileRef& file);

    // CPageContext
    const CConfiguration& Configuration() const override { return mConfiguration; }
    [[nodiscard]] bool IsStopRequested() const override;
    void ShowStatus(const std::string&) override {}
    void AddEmailAddress(const std::string&, const std::string&) override {}
    [[nodiscard]] bool IsMediaMode() const override { return false; }
    void Yield() override;

private:
    // Every file below the root that carries a URL, by that URL.
    void IndexFolder();

    CFileRef mRoot;
    CThread& mThread;
    CConfiguration mConfiguration;
    CSiteIndex mFiles;
    bool mIndexed = false;
};
