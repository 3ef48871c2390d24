#pragma once

#include "Workspace/CustomTemplateLibrary.h"

// Saved page templates kept only while the object lives: what a window uses when it was given no
// stored library. Saving follows the stored library's rules (the name trimmed, "My Page
// Template" when blank, newest first, at most 40).
class MemoryCustomTemplateLibrary final : public CustomTemplateLibrary {
    Q_OBJECT

public:
    static constexpr qsizetype maximumTemplateCount = 40;

    using CustomTemplateLibrary::CustomTemplateLibrary;

    QList<ComicCustomPageTemplate> templates() const override { return m_templates; }
    ComicCustomPageTemplate save(const QString& name, const ComicPage& page) override;
    void deleteTemplate(const QUuid& id) override;

private:
    QList<ComicCustomPageTemplate> m_templates;
};
