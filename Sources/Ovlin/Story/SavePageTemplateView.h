#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The window-modal sheet that names the current page before it is saved as a template. It only
// edits the name: "Save Template" hands the name exactly as typed to `onSave` (the store trims
// it) and closes the sheet; Cancel, Escape or closing the window report nothing.
class SavePageTemplateView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;

    SavePageTemplateView(const QString& suggestedName, std::function<void(const QString&)> onSave,
                         QWidget* parent = nullptr);

    QString name() const;
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Whether a name with white space and line breaks removed from both ends is left.
    static bool canSave(const QString& name) { return !name.trimmed().isEmpty(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout(const QString& suggestedName);
    void applyColors();
    void updateSaveButton();
    void saveAndClose();

    std::function<void(const QString&)> m_onSave;
    QLabel* m_sentence = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
