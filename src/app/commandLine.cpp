// SPDX-License-Identifier: MIT
// Command-line options: --scene, --no-records, --help (-h) and --version beside the options GLUT
// reads itself.
#include "app/commandLine.h"

#include <utility>

namespace {

// An entry with takesValue set also uses up the argument after it, so the reader must step over
// both.
struct GlutOption {
    const char* name;
    bool takesValue;
};

// The options freeglut's glutInit takes out of argv.
const GlutOption glutOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

// Matches the whole argument exactly, so "-displayed" is not taken for "-display". The result
// points into the static table and stays valid; null means the argument is not one of GLUT's.
const GlutOption* findGlutOption(const std::string& argument)
{
    for (const GlutOption& option : glutOptions)
        if (argument == option.name)
            return &option;
    return nullptr;
}

// Starts from a fresh CommandLine, so a scene folder or display name read before the mistake is
// not carried into the result.
CommandLine failure(std::string error)
{
    CommandLine result;
    result.action = CommandAction::fail;
    result.error = std::move(error);
    return result;
}

} // namespace

// Walks the arguments once from left to right, and the first help, version or mistake ends the
// walk. So "--help --bogus" shows the help, while "--bogus --help" fails on the first argument.
// When an option is repeated, its last value wins.
CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    const std::string sceneOption = "--scene";
    const std::string sceneAssignment = sceneOption + "=";
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            result.action = CommandAction::showHelp;
            return result;
        }
        if (argument == "--version") {
            result.action = CommandAction::showVersion;
            return result;
        }
        if (argument == "--no-records") {
            result.records = false;
            continue;
        }
        if (const GlutOption* glut = findGlutOption(argument)) {
            // The increment runs only for options that take a value. Afterwards i indexes that
            // value, while argument still refers to the option itself, which the message and the
            // test below rely on.
            if (glut->takesValue && ++i == arguments.size())
                return failure("option '" + argument + "' needs a value");
            if (argument == "-display")
                result.displayName = arguments[i];
            continue;
        }
        if (argument == sceneOption ||
            argument.compare(0, sceneAssignment.size(), sceneAssignment) == 0) {
            // A trailing "--scene" gives an empty folder instead of reading past the end, so it
            // meets the same error as "--scene=" or an empty value.
            if (argument == sceneOption)
                result.sceneFolder = ++i < arguments.size() ? arguments[i] : std::string();
            else
                result.sceneFolder = argument.substr(sceneAssignment.size());
            if (result.sceneFolder.empty())
                return failure("option '--scene' needs a folder");
            continue;
        }
        // An empty argument has no first character to test and is reported as unexpected.
        if (!argument.empty() && argument[0] == '-')
            return failure("unknown option '" + argument + "'");
        return failure("unexpected argument '" + argument + "'");
    }
    return result;
}

std::string usageText()
{
    return "Usage: skyvarn [GLUT options] [--scene DIR] [--no-records]\n"
           "       skyvarn --help | --version\n"
           "Shows a small 3D city; drive its streets and race against the clock.\n"
           "\n"
           "  --scene DIR   read the seven scene files from DIR\n"
           "  --no-records  neither read nor save the best race of the scene\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "GLUT's own options, such as -display NAME, go to GLUT; the window's place and\n"
           "size are the program's own, so -geometry changes nothing.\n"
           "Without --scene the scene files are read from the working directory, or from the\n"
           "installed scene when the working directory holds none of them.\n";
}

std::string helpHint()
{
    return "Try 'skyvarn --help'.\n";
}

std::string versionText()
{
    return std::string("skyvarn ") + SKYVARN_VERSION + "\n";
}
