#pragma once
// A test application whose preference stores are real files in a folder: each store is written whole at
// flush as "type key=value" lines and read back when a store of that name is next opened, so a test can
// "restart" by opening the store again after forget(). A flush fails when the file cannot be written (a folder
// under its name). Recording like RecordingApplication otherwise.

#include <filesystem>
#include <functional>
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
    // Called after each flush with the store's name, whether it was written or not.
    std::function<void(const std::string &)> flushed;

private:
    std::filesystem::path folder_;
    std::map<std::string, Ref<Preferences>> opened_;
};

} // namespace vuz::test
