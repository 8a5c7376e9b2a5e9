#include <memory>

#include "core/base/BufferedOutput.h"
#include "core/site/SiteFiles.h"
#include "core/site/WebText.h"
#include "core/writing/PageFile.h"

namespace kolvane {

Status writeFilesJson(const std::filesystem::path& file, const SiteFacts& facts,
                      const std::vector<AreaCollection*>& areas, FileSystem& fileSystem) {
    std::unique_ptr<WritableFile> out;
    if (Status created = createPage(fileSystem, file, out); !created.isOk()) {
        return created;
    }
    BufferedOutput json(*out);
    std::string text = "{\n  \"site\": ";
    appendJsonString(text, facts.siteName);
    text += ",\n  \"generated\": ";
    appendJsonString(text, isoDate(facts.today));
    text += ",\n  \"areas\": [";
    json << text;
    bool first = true;
    for (AreaCollection* areaPointer : areas) {
        AreaCollection& area = *areaPointer;
        text = first ? "\n" : ",\n";
        first = false;
        text += "  {\"number\": " + std::to_string(area.areaNumber) + ", \"name\": ";
        appendJsonString(text, area.name);
        text += ", \"page\": ";
        appendJsonString(text, area.pageLink);
        text += ", \"files\": [";
        json << text;
        if (Status flushed = json.flush(); !flushed.isOk()) {
            return failedPage(file, flushed);
        }
        if (Status copied = area.filesJson.copyTo(*out); !copied.isOk()) {
            return failedPage(file, copied);
        }
        json << (area.filesJson.empty() ? "]}" : "\n  ]}");
    }
    json << "\n  ]\n}\n";
    return finishPage(file, json.flush(), *out);
}

}  // namespace kolvane
