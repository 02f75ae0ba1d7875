// Starts painting the title's picture and ends at once, as a player who closes the window
// the moment it opens: the program must leave cleanly while the picture is still painted on
// its thread. Used by a test that runs it many times at once.
#include <QApplication>

#include "screens/ui/Backdrops.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::prepareTitleBackdrop();
    return 0;
}
