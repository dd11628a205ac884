#include "fixture.h"
#include "lernkartei/speech.h"

#include "platform/form.h"
#include "shell/mainform.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/startup.h"

#include <QApplication>
#include <QTest>

Fixture::Fixture(bool withDatabase)
    : DatabaseFixture(withDatabase, [] {
          Forms::discardAll();
          MainForm = nullptr;
      })
{
    MessageBoxTesting::intercept(true);
    ProgramTesting::setExitHook([] {});
}

Fixture::~Fixture()
{
    Forms::discardAll();
    QApplication::processEvents();
    MessageBoxTesting::intercept(false);
}

void prepareTestApplication()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    prepareApplication(*qApp);
    // The machine's speech service is left alone: a test that needs the voice says
    // whether it is there, or starts a service of its own.
    speech::setStateForTesting(speech::State::Missing);
}
