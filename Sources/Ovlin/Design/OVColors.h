#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The interface colours every view takes. Each token is read from the palette on every call, so
// the views follow a switch between a light and a dark palette while the application runs; only
// `accent` is fixed. Tests pass a palette of their own.
namespace OVColors {
QColor surfaceBase(const QPalette& palette = QGuiApplication::palette());   // window background
QColor canvas(const QPalette& palette = QGuiApplication::palette());        // behind the page
QColor surfaceSubtle(const QPalette& palette = QGuiApplication::palette());  // control background
QColor textPrimary(const QPalette& palette = QGuiApplication::palette());
QColor textSecondary(const QPalette& palette = QGuiApplication::palette());
QColor border(const QPalette& palette = QGuiApplication::palette());        // separators
// "#155BD0" in every palette; the window's Highlight.
QColor accent();
// A soft tint of the accent: dark when the palette's Window colour has a lightness under 128.
QColor accentSoft(const QPalette& palette = QGuiApplication::palette());

// Whether the palette is a dark one, by the lightness of its Window colour.
bool isDark(const QPalette& palette);
}
