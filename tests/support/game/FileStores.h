#pragma once
// A test application whose preference stores are real files in a folder: each store is written whole at
// flush as "type key=value" lines and read back when a store of that name is next opened, so a test can
// "restart" by opening the store again after forget(). Recording like RecordingApplication otherwise.

#include <filesystem>
#include <map>
#include <string>

#include "support/RecordingApplication.h"

namespace vuz::test {

class FileStoreApplication : public RecordingApplication {
public:
    explicit FileStoreApplication(std::filesystem::path folder, int level = LOG_DEBUG);
    Ref<Preferences> getPreferences(const std::string &name) override;
    // Drops the opened stores, so the next open reads the files again, as after a restart.
    void forget() { opened_.clear(); }
    const std::filesystem::path &folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, Ref<Preferences>> opened_;
};

} // namespace vuz::test
