#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ovlin"));
    window.resize(1500, 900);
    window.show();
    return app.exec();
}
