#pragma once

#include <QString>

// Opening a document or a web address with the program the desktop chooses for it. The answer
// follows the shell's old convention, which the callers test: more than 32 when it was handed
// over, a small error number otherwise.
namespace Documentos {

inline constexpr int Abierto = 33;
inline constexpr int NoEncontrado = 2;   // a local document that does not exist
inline constexpr int SinAsociacion = 31; // no program to open it with could be started

// A path (absolute, relative or a "file:" address) or an address with a scheme ("https:",
// "mailto:") or beginning with "www.". The answer is the opener's exit status, waited for while
// the windows repaint: one that ends having failed (no browser, no viewer) answers SinAsociacion;
// one still running after a generous while stays with the program it started, and has opened it.
int Abrir(const QString& documento);

// The program that opens documents: xdg-open unless another is set (tests set a harmless one),
// and how long it may run before it counts as opened (0 for the usual while). An empty text goes
// back to xdg-open.
void FijarProgramaApertura(const QString& programa, int limite = 0);

} // namespace Documentos
