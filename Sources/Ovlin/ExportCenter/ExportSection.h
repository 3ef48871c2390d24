#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

// One titled card of the export center: the symbol and the title above a framed box, with the
// card's controls stacked inside the box. (A QGroupBox title cannot hold a symbol.)
class ExportSection : public QWidget {
    Q_OBJECT

public:
    ExportSection(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    QString title() const;
    const QString& systemImage() const { return m_systemImage; }
    void setSystemImage(const QString& systemImage);
    // The stack of the card's controls, 12 apart, at the leading edge.
    QVBoxLayout* contentLayout() const { return m_content; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSymbol();

    QString m_systemImage;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_box = nullptr;
    QVBoxLayout* m_content = nullptr;
};
