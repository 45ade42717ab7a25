// Starts the drawing host and the shell, and fills the shell's door table.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvilla"));
    app.setQuitOnLastWindowClosed(false);
    return 0;
}
