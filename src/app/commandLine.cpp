// SPDX-License-Identifier: MIT
// Command-line options: --scene, --no-records, --records, --ghost, --screenshot, --help (-h),
// --version and a model file beside the options GLUT reads itself.
#include "app/commandLine.h"

#include <optional>
#include <utility>

namespace {

struct GlutOption {
    const char* name;
    // When true, the argument after the option is its value and must be skipped with it, or it
    // would be read as the model file.
    bool takesValue;
};

// The options freeglut's glutInit takes out of argv.
const GlutOption glutOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

// Matches the whole argument only, so "-display=:1" is not found here and ends as an unknown
// option. The result points into the static table and stays valid.
const GlutOption* findGlutOption(const std::string& argument)
{
    for (const GlutOption& option : glutOptions)
        if (argument == option.name)
            return &option;
    return nullptr;
}

// The value of "--name VALUE" or "--name=VALUE" at arguments[i], moving i past it; nullopt when
// the argument is not that option, "" when the value is missing or empty.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                                       const std::string& name)
{
    const std::string& argument = arguments[i];
    // When the name is the last argument, i ends at arguments.size() and the value is "", which
    // readCommandLine turns into an error before i is used again.
    if (argument == name)
        return ++i < arguments.size() ? arguments[i] : std::string();
    // The "=" is part of the prefix, so "--scenery" is not taken for "--scene", while "--scene="
    // matches and gives "".
    const std::string assignment = name + "=";
    if (argument.compare(0, assignment.size(), assignment) == 0)
        return argument.substr(assignment.size());
    // i has not moved here, which lets readValueOption try the next name on the same argument.
    return std::nullopt;
}

// Options that set a switch of the run.
struct SwitchOption {
    const char* name;
    // A pointer to member, so a new switch needs a table row here and no new branch in
    // readCommandLine.
    bool CommandLine::*field;
    bool value;
};
const SwitchOption switchOptions[] = {
    {"--no-records", &CommandLine::records, false},
    {"--file-normals", &CommandLine::fileNormals, true},
    {"--immediate-mode", &CommandLine::immediateMode, true},
};

// Options that name a folder or a file, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    const char* name;
    std::string CommandLine::*field;
    // Completes "option '--ghost' needs a record file".
    const char* what; // what the missing value is, for the message
};
const ValueOption valueOptions[] = {
    {"--scene", &CommandLine::sceneFolder, "a folder"},
    {"--ghost", &CommandLine::ghostFile, "a record file"},
    {"--screenshot", &CommandLine::screenshotFile, "a file"},
};

const SwitchOption* findSwitchOption(const std::string& argument)
{
    for (const SwitchOption& option : switchOptions)
        if (argument == option.name)
            return &option;
    return nullptr;
}

// The value option at arguments[i] and its value, moving i past it; nullptr when the argument is
// none of them.
const ValueOption* readValueOption(const std::vector<std::string>& arguments, std::size_t& i,
                                   std::string& value)
{
    for (const ValueOption& option : valueOptions)
        if (const std::optional<std::string> given = optionValue(arguments, i, option.name)) {
            // Written only on a match; otherwise the caller's string is left alone.
            value = *given;
            return &option;
        }
    return nullptr;
}

// Starts from a fresh CommandLine, so nothing read before the mistake reaches the caller.
CommandLine failure(std::string error)
{
    CommandLine result;
    result.action = CommandAction::fail;
    result.error = std::move(error);
    return result;
}

} // namespace

// One pass from left to right that stops at the first help, version or mistake: "--help --bogus"
// shows the help, "--bogus --help" fails.
CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine result;
    bool optionsEnded = false; // after "--", every argument is a file name
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Refers to the option itself even after i has moved on to its value, which the messages
        // and the -display test below rely on.
        const std::string& argument = arguments[i];
        // An empty argument comes in here to be refused as a file name. A lone "-" does not, and
        // ends as an unknown option.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            if (argument.empty() || !result.modelFile.empty())
                return failure("unexpected argument '" + argument + "'");
            result.modelFile = argument;
            continue;
        }
        // Only the first "--" gets here; a second one is already past optionsEnded and counts as a
        // file name.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            result.action = CommandAction::showHelp;
            return result;
        }
        if (argument == "--version") {
            result.action = CommandAction::showVersion;
            return result;
        }
        if (const SwitchOption* option = findSwitchOption(argument)) {
            result.*option->field = option->value;
            continue;
        }
        // Reading goes on, unlike for --help, so a --scene after it still counts and a later
        // mistake still fails.
        if (argument == "--records") {
            result.action = CommandAction::showRecords;
            continue;
        }
        if (const GlutOption* glut = findGlutOption(argument)) {
            // i moves only for an option that takes a value, and then stands on that value: with
            // "-display :1" it goes from 0 to 1 and arguments[1] is the display. The loop's own
            // step then passes the value.
            if (glut->takesValue && ++i == arguments.size())
                return failure("option '" + argument + "' needs a value");
            if (argument == "-display")
                result.displayName = arguments[i];
            continue;
        }
        std::string value;
        if (const ValueOption* option = readValueOption(arguments, i, value)) {
            // A missing value and an empty one both arrive as "". A following option is not
            // noticed: "--scene --records" takes "--records" as the folder.
            if (value.empty())
                return failure(std::string("option '") + option->name + "' needs " + option->what);
            // Given twice, an option keeps its last value.
            result.*option->field = value;
            continue;
        }
        return failure("unknown option '" + argument + "'");
    }
    // Checked after the loop because the file may follow its options, as in "--file-normals
    // statue.obj". With both switches and no file, the message names --file-normals.
    if (result.modelFile.empty() && (result.fileNormals || result.immediateMode))
        return failure(std::string("option '") +
                       (result.fileNormals ? "--file-normals" : "--immediate-mode") +
                       "' needs a model file: skyvarn [OPTIONS] FILE.obj");
    return result;
}

// Plain text that is not built from the option tables, so an option added to a table needs its
// line here too.
std::string usageText()
{
    return "Usage: skyvarn [GLUT options] [--scene DIR] [--no-records] [--ghost FILE]\n"
           "               [--screenshot OUT.png]\n"
           "       skyvarn [--scene DIR] --records\n"
           "       skyvarn [GLUT options] [--scene DIR] [--file-normals] [--immediate-mode]\n"
           "               [--screenshot OUT.png] FILE.obj\n"
           "       skyvarn --help | --version\n"
           "Shows a small 3D city; drive its streets and race against the clock.\n"
           "With FILE.obj, shows that model alone on the scene's ground; Home frames it again.\n"
           "\n"
           "  --scene DIR       read the seven scene files from DIR (for FILE.obj, its ground\n"
           "                    and sky)\n"
           "  --no-records      neither read nor save the best races of the scene\n"
           "  --ghost FILE      race against the best run of the record file FILE\n"
           "  --records         show the five best runs of the scene and exit\n"
           "  --screenshot OUT.png\n"
           "                    save the first frame as a PNG file, then exit\n"
           "  --file-normals    shade FILE.obj with its own normals where it has them\n"
           "  --immediate-mode  draw FILE.obj call by call each frame, as the city is drawn,\n"
           "                    rather than from a display list\n"
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "GLUT's own options, such as -display NAME, go to GLUT; the window's place and\n"
           "size are the program's own, so -geometry changes nothing.\n"
           "Without --scene the scene files are read from the working directory, or from the\n"
           "installed scene when the working directory holds none of them.\n"
           "\n"
           "In the window the right mouse button opens the menu of every setting; a left drag\n"
           "turns the view and the wheel zooms. The arrow keys and A, S, Q, W move the camera,\n"
           "the lights or the car; ESC quits. F12 saves the window as\n"
           "skyvarn-YYYYMMDD-HHMMSS.png in the pictures folder (XDG_PICTURES_DIR), or in the\n"
           "working directory when there is none.\n";
}

std::string helpHint()
{
    return "Try 'skyvarn --help'.\n";
}

std::string versionText()
{
    // Beginning with a std::string makes each + join text; two literals cannot be added.
    return std::string("skyvarn ") + SKYVARN_VERSION + "\n";
}
