#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// Fills a PDF form's guide: an XFDF document whose field values hold numbered placeholders
// "#i#". Each placeholder in the guide's text is replaced once by element i of the values (typed
// text that looks like a placeholder stays as typed), and one the list does not reach becomes
// empty. The result is UTF-8, declared so, with every value escaped. Nothing when the guide is
// not an XFDF document.
std::optional<QByteArray> RellenarXfdf(const QByteArray& guia, const QStringList& valores);
