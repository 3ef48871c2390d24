#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>

// A large choice tile of the export center (a destination or a format): a symbol above a title
// on a rounded tile, drawn in the accent colours while it is the selected one. Pressing it only
// reports the press; the sheet decides what is selected.
class ExportTile : public QAbstractButton {
    Q_OBJECT

public:
    // How the destination and format tiles differ.
    struct Metrics {
        int symbolPixelSize;
        int symbolFrameHeight;
        int minimumHeight;
        qreal selectedOutlineWidth;
        QFont titleFont;
        // The most lines the title may wrap onto.
        int titleLines;
    };

    ExportTile(const QString& symbolName, const QString& title, Metrics metrics, QWidget* parent = nullptr);

    const QString& symbolName() const { return m_symbolName; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    Metrics m_metrics;
    bool m_selected = false;
};
