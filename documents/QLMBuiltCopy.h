// A document copy built under a name beside its target that nobody opens,
// then put in place. The old target's files go first, its data fork before
// its side files; the new side files then the new data fork are renamed in;
// each step is made durable before the next. Whatever a crash interrupts,
// the target is as it was, absent, or the whole new copy: a document is
// opened by its data fork, which comes last.
#pragma once

#include "core/CPFilePath.h"

#include <string>
#include <vector>

class QLMBuiltCopy {
public:
    // Removes what an interrupted copy to the same target left behind.
    explicit QLMBuiltCopy(const CPFileSpec& target);
    // Without Place, the files built are removed.
    ~QLMBuiltCopy();
    QLMBuiltCopy(const QLMBuiltCopy&) = delete;
    QLMBuiltCopy& operator=(const QLMBuiltCopy&) = delete;

    // Where the copy is written, closed before Place.
    const CPFileSpec& GetBuildSpec() const { return fBuildSpec; }
    // Replaces the target; raises the platform's error, the copy removed.
    void Place();

    // A document's files: its side files, then its data fork.
    static std::vector<std::string> FilesOf(const std::string& path);

private:
    void RemoveBuilt() noexcept;

    std::string fTarget;
    std::string fBuild;
    CPFileSpec fBuildSpec;
    bool fPlaced = false;
};
