#include "database/installation.h"
#include "platform/quietlog.h"
#include "platform/versionmarker.h"
#include "printing/registerforms.h"
#include "questionbank/commandline.h"
#include "questionbank/registerforms.h"
#include "quiz/registerforms.h"
#include "results/registerforms.h"
#include "selection/registerforms.h"
#include "shell/programoptions.h"
#include "shell/startup.h"
#include "userdata/ownquestions.h"

#include <cstdio>

// The About box and the error log read the version back from this file.
CORVANTIS_EMBED_VERSION_MARKER();

int main(int argc, char *argv[])
{
    quietlog::install();
    // Help, the version and a wrong option are answered on the terminal,
    // before any window system is asked for a display.
    if (const auto code = programoptions::answer(argc, argv))
        return *code;
    // An installed program's own folder for the user, with its data.
    if (const installation::outcome o = installation::settle(ownquestions::firstownid);
        !o.ok) {
        std::fprintf(stderr, "%s\n", o.problem.toLocal8Bit().constData());
        return programoptions::baddata;
    }
    // Importing or exporting questions runs without a window.
    if (const auto code = questionbank::commandline(argc, argv))
        return *code;
    return set(argc, argv, [] {
        quiz::registerforms();
        selection::registerforms();
        results::registerforms();
        printing::registerforms();
        questionbank::registerforms();
    });
}
