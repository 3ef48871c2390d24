#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// A text wrapped to the label's width and cut after a number of lines, the last shown line
// ending in an ellipsis when text is left over. QLabel wraps but cannot stop after a count of
// lines. Its height follows its width.
class LineLimitedLabel final : public QWidget {
    Q_OBJECT

public:
    LineLimitedLabel(int maximumLineCount, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    int maximumLineCount() const { return m_maximumLineCount; }

    // The lines as shown at `width` (the last one elided when text is cut).
    QStringList visibleLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_maximumLineCount;
    QString m_text;
};
