// The program: the application delegate on the Qt platform. The help pages
// are looked for next to the program, then in the source checkout's help/.
#include "app/MainController.h"
#include "app/QLMMenuDefinitions.h"
#include "app/QLMStartApplication.h"
#include "ui/platform/CPQtApplication.h"
#include "ui/platform/web/CPQtWebPeerFactory.h"

#include <filesystem>
#include <system_error>

namespace {
std::string FindHelpFolder(const char* program)
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::weakly_canonical(program, error).parent_path();
    for (const std::filesystem::path& candidate : {here / "help", here.parent_path() / "share/quillmont/help",
                                                   std::filesystem::path(QLM_HELP_SOURCE_DIR)})
        if (std::filesystem::is_regular_file(candidate / "accueil.html", error))
            return candidate.string();
    return {};
}
} // namespace

int main(int argc, char** argv)
{
    const std::string help = FindHelpFolder(argv[0]);
    const QLMMenuDefinitions definitions;
    MainController controller([help] { return std::make_unique<QLMStartApplication>(help); });
    CPQtWebPeerFactory::PrepareApplication();
    return CPRunApplication(argc, argv, controller, [] { return std::make_unique<CPQtWebPeerFactory>(); });
}
