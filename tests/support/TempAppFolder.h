#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A fresh application folder for one test: the program path points into it while it lives, so the log,
// Config.xml, map/ and Image/ are all read and written there. Removed with everything in it at the end.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string PathOf(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file below the folder, making its parent folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // gamelog.txt whole, and its messages without the 22-byte time stamp and the closing CR LF.
    std::string Log() const { return Read("gamelog.txt"); }
    std::vector<std::string> LogMessages() const;
    void ClearLog() const;

private:
    std::string m_path;
};

// Message boxes that the program showed, recorded instead of shown.
struct ShownMessageBox {
    std::string text;
    std::string caption;
};
std::vector<ShownMessageBox> TakeMessageBoxes();

class QuietMessageBoxes : public testing::Environment {
public:
    void SetUp() override;
};

}  // namespace testsupport
