#pragma once

#include <QLabel>
#include <QString>

// One line of text made of fixed words around a part the user typed, such as a search: the part
// is elided to fit the label's width, so that a long entry never wraps over the view or widens
// the window while the words around it stay whole. The label takes the width its layout gives
// (its width policy ignores the text's length).
class ElidedPartLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedPartLabel(QWidget* parent = nullptr);

    // Shows `before`, `part` and `after` on one line, `part` shortened as the width requires.
    void setParts(const QString& before, const QString& part, const QString& after);
    // The whole text, nothing elided.
    QString fullText() const { return m_before + m_part + m_after; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFitting();

    QString m_before;
    QString m_part;
    QString m_after;
};
