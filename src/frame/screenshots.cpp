// SPDX-License-Identifier: MIT
// A screenshot is the back buffer read after the overlay is drawn and before the swap, so it is
// exactly the frame the window shows next; only frames that are saved read it.
#include "frame/screenshots.h"

#include "screenshot/backBuffer.h"
#include "screenshot/picturesFolder.h"
#include "screenshot/pngEncoding.h"
#include "screenshot/shotFile.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int shotFileFailedStatus = 1;

std::tm localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

FramePixels readWindow()
{
    return readBackBuffer(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

// "skyvarn: PATH: screenshot not saved: REASON", without the path when none was tried.
void reportFailure(std::ostream& err, const std::string& path, const std::string& reason)
{
    err << "skyvarn: " << (path.empty() ? "" : path + ": ") << "screenshot not saved: " << reason
        << '\n';
}

[[noreturn]] void saveShotFileAndExit(const std::string& path,
                                      const std::vector<unsigned char>& png, std::string reason,
                                      std::ostream& err)
{
    if (!png.empty()) {
        const int error = replaceFile(path, png);
        if (error == 0)
            std::exit(0);
        reason = std::strerror(error);
    }
    reportFailure(err, path, reason);
    std::exit(shotFileFailedStatus);
}

} // namespace

bool shotAsked(const ViewerState& v)
{
    return v.shotAsked || !v.shotFile.empty();
}

void saveShot(ViewerState& v, int nowMs, std::ostream& err)
{
    v.shotAsked = false;
    std::string reason;
    const std::vector<unsigned char> png = encodePng(readWindow(), reason);
    if (!v.shotFile.empty())
        saveShotFileAndExit(v.shotFile, png, reason, err);
    std::string path;
    if (!png.empty()) {
        const SavedShot shot = saveNewShot(
            shotFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), localTimeNow(), png);
        if (shot.error == 0) {
            showNotice(v, "Saved " + shot.name, nowMs, shotNoticeMs);
            return;
        }
        path = shot.path;
        reason = std::strerror(shot.error);
    }
    showNotice(v, "Screenshot not saved: " + reason, nowMs, shotNoticeMs);
    reportFailure(err, path, reason);
}
