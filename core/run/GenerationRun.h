// One run: every area page of the area base, then the index page, with the run's
// questions and messages. The same run serves the windows, the batch command and
// the tests; all it needs from the outside comes in through RunSetup.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/FolderLock.h"
#include "core/base/Status.h"
#include "core/run/AreaPages.h"
#include "core/run/KeptDescriptions.h"
#include "core/run/OperatorInterface.h"
#include "core/run/SiteFileRanges.h"
#include "core/run/UnchangedPages.h"
#include "core/settings/AreaRecord.h"
#include "core/settings/ListsFile.h"
#include "core/settings/ProgramSettings.h"
#include "core/site/AreaPage.h"
#include "core/site/PageFrame.h"
#include "core/site/PageOptions.h"
#include "core/site/SiteExtras.h"
#include "core/site/SiteExtrasRun.h"

namespace kolvane {

struct RunSetup {
    std::filesystem::path appFolder;  // holds pcfg.dat and gacfg.dat
    char32_t decimalMark = U'.';
    FileSystem* fileSystem = &FileSystem::system();
    SiteExtras extras;  // none by default
    // The date the new files count back from; none: the machine's local date.
    std::optional<CalendarDate> today;
    // While another run writes into the same web root: wait for it, or end at once.
    bool waitForOtherRun = true;
    // Worker threads that write the area pages; 0: one per core. The pages, messages
    // and outcome are the same for every number.
    int jobs = 0;
    // Every page built, as into an empty web root; else a page whose inputs and file
    // are as the last run left them stays as it is.
    bool full = false;
};

struct RunOutcome {
    enum class End {
        SetupMissing,     // pcfg.dat missing or short, or no web root: nothing written
        WebRootRefused,   // the web root is the root of the file system: nothing written
        WebRootMissing,   // neither the web root nor its parent is there: nothing written
        ReadingsInvalid,  // lists.ini cannot be read: nothing written
        IndexDeclined,    // the operator did not want to go on without an index page
        WebRootLocked,    // another run writes into the web root, not waited for
        Finished,
    };
    End end = End::Finished;
    Status setupProblem = Status::ok();  // with SetupMissing: what is missing, and where
    int pagesWritten = 0;
    // Pages left as the last run left them, the index page among them; not written.
    int pagesUnchanged = 0;
    // Unchanged areas whose parts of the site's files were copied as kept, their lists
    // not read.
    int areasFromKeptParts = 0;
    // Pages of the last run that no area writes any more, removed; and those left as
    // they were changed since that run wrote them.
    int pagesRemoved = 0;
    std::vector<std::filesystem::path> pagesLeft;
    bool indexWritten = false;                     // written, or left unchanged
    std::vector<Status> failures;                  // pages, the index page included, not written
    std::filesystem::path indexPage;               // where the index page goes, once the run writes
    std::vector<std::filesystem::path> siteFiles;  // the files of the site's extras written

    bool allWritten() const { return failures.empty(); }
};

class GenerationRun {
public:
    GenerationRun(OperatorInterface& operatorInterface, RunSetup setup);

    RunOutcome run(const PageOptions& options, const ProgramSettings& settings);

private:
    // What every page of one run shares.
    struct RunPlan {
        PageFrame frame;
        std::filesystem::path areaBaseFile;
        std::filesystem::path webRoot;  // in the system's form
        AreaListing listing;
        std::shared_ptr<SiteExtrasRun> extras;
        ListsFile readings;
    };

    // The setup check and the questions before any page is written; false when the
    // run ends there.
    bool readyToWrite(const PageOptions& options, const ProgramSettings& settings,
                      const std::filesystem::path& webRoot, ListsFile& readings,
                      RunOutcome& outcome);
    // A web root that is not there yet is made where the folder it lies in is; where
    // that is missing too, the run ends.
    bool webRootMissing(const std::filesystem::path& webRoot, RunOutcome& outcome);
    void createWebRoot(const std::filesystem::path& webRoot);
    // Holds the web root for this run alone; false when the run ends without it.
    bool lockWebRoot(const std::filesystem::path& webRoot, FolderLock& lock, RunOutcome& outcome);
    // The temporary files that a killed run left of the files this one writes: its
    // pages, the index page and every file of the site's extras.
    void removeLeftovers(const RunPlan& plan, const std::vector<AreaWork>& areas) const;
    // The site's extras of the run, begun with the files the last run left and the
    // areas' parts kept in `keptFolder`.
    void beginExtras(RunPlan& plan, const ProgramSettings& settings, CalendarDate today,
                     const std::vector<AreaWork>& areas, SiteFileRanges& siteFiles,
                     const std::filesystem::path& keptFolder) const;
    // `folder`: the kept parts' folder, none where no extra is chosen or it cannot be made.
    void keepParts(const RunPlan& plan, const std::vector<AreaWork>& areas,
                   const std::filesystem::path& folder) const;
    // The app folder's folder of kept parts, made where missing; none where it cannot be
    // or neither an extra is chosen nor an area takes its descriptions from the archives.
    std::filesystem::path keptPartsFolder(const std::vector<AreaWork>& areas) const;
    // A failed page is reported in `outcome`, the run goes on. Pages that came out
    // otherwise than `unchanged` assumed are written once more.
    void writeAreaPages(const RunPlan& plan, std::vector<AreaWork>& areas,
                        UnchangedPages& unchanged, KeptDescriptions& descriptions,
                        RunOutcome& outcome);
    void writeAreaPass(const RunPlan& plan, const std::vector<AreaWork>& areas,
                       KeptDescriptions& descriptions, SeenFolders& seenFolders,
                       const AreaPages::TakeResult& take);
    // Threads for the area pages, and for reading what they are made of.
    size_t jobCount() const;
    void takeAreaResult(const AreaWork& area, const AreaResult& result, RunOutcome& outcome);
    void writeIndex(const RunPlan& plan, UnchangedPages& unchanged, RunOutcome& outcome);
    // The archives' descriptions for the next run, in their folders' files; a file that
    // cannot be written or removed is a failure of this run.
    void keepDescriptions(const std::vector<AreaWork>& areas, KeptDescriptions& descriptions,
                          RunOutcome& outcome);
    // For the next run; a record that cannot be written is a failure of this one. Where
    // it equals `lastRead`, the record as read, the file is left as it is.
    void writeRecord(const RunPlan& plan, const std::vector<AreaWork>& areas,
                     const UnchangedPages& unchanged, const RunRecord& lastRead,
                     RunOutcome& outcome);
    // The files of the site's extras; those written are named in `outcome`.
    void writeSiteFiles(const RunPlan& plan, RunOutcome& outcome);
    // The pages of `last` that no area of this run writes, where as that run left them.
    void removeGonePages(const RunPlan& plan, const std::vector<AreaWork>& areas,
                         const std::map<std::string, PageRecord>& last, RunOutcome& outcome);
    // The closing messages and, with an index page, the preview.
    void finish(const PageOptions& options, const ProgramSettings& settings, const RunPlan& plan,
                const RunOutcome& outcome);
    void preview(const std::filesystem::path& indexPage, const ProgramSettings& settings);

    OperatorInterface& operator_;
    RunSetup setup_;
};

}  // namespace kolvane
