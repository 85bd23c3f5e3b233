/*
 * Every read and write of an import passes through a check that the page defines the box. A box
 * exists only when the page's index maps its number to a slot, that slot's tab index gives the
 * same number back, and its definition is not empty. Each numeric or text access checks first and
 * raises the runtime's out-of-range error otherwise. A mark box's text is taken only as its letter
 * or blank, and any other text is noted in the error list.
 */
#include "forms/import/casillas_importacion.h"

#include "forms/engine/impreso_cargado.h"
#include "platform/error_sistema.h"

namespace {
// The runtime's "subscript out of range".
constexpr long kFueraDeRango = 9;
} // namespace

bool CasillasImportacion::existe(int hoja, int casilla) const {
    // The range test runs first, so the page's index is only asked about pages and numbers inside
    // the form; page 0, or a number past kMaxNumeroCampo, is simply absent.
    if (hoja < 1 || hoja > impreso_.numeroHojas() || casilla < 0 || casilla > kMaxNumeroCampo)
        return false;
    const int slot = impreso_.IndexCampos(hoja, casilla);
    // The round trip through IndexPorTab keeps a number the page does not define from being taken
    // for whatever box its index entry happens to point at.
    return impreso_.IndexPorTab(hoja, slot) == casilla && !impreso_.Hojas(hoja, slot).vacio();
}

bool CasillasImportacion::escrita(int hoja, int casilla) const {
    if (!existe(hoja, casilla)) return false;
    const auto& campo = impreso_.campo(hoja, casilla);
    // A text box of blanks counts as empty; a numeric box counts as written for any value other
    // than exactly zero.
    return campo.esTexto() ? !campo.ValorAlfa.trimmed().isEmpty() : campo.ValorNume != 0;
}

bool CasillasImportacion::algunaEscrita(int hoja, int desde, int hasta) const {
    for (int casilla = desde; casilla <= hasta; ++casilla)
        if (escrita(hoja, casilla)) return true;
    return false;
}

void CasillasImportacion::comprobar(int hoja, int casilla) const {
    if (!existe(hoja, casilla))
        throw ErrorSistema(kFueraDeRango,
                           QStringLiteral("El impreso no tiene la casilla %1 en la hoja %2.")
                               .arg(casilla)
                               .arg(hoja));
}

void CasillasImportacion::numero(int hoja, int casilla, double valor) {
    comprobar(hoja, casilla);
    impreso_.campo(hoja, casilla).ValorNume = valor;
}

void CasillasImportacion::texto(int hoja, int casilla, const QString& valor) {
    comprobar(hoja, casilla);
    impreso_.campo(hoja, casilla).ValorAlfa = valor;
}

void CasillasImportacion::fijar(int hoja, int casilla) {
    // Goes through texto, so the mark is refused on a box the page lacks, like any other write.
    texto(hoja, casilla, QStringLiteral("F"));
}

double CasillasImportacion::valor(int hoja, int casilla) const {
    comprobar(hoja, casilla);
    return impreso_.campo(hoja, casilla).ValorNume;
}

QString CasillasImportacion::textoDe(int hoja, int casilla) const {
    comprobar(hoja, casilla);
    return impreso_.campo(hoja, casilla).ValorAlfa;
}

bool MarcaCasilla(const QString& texto, QChar letra, const QString& casilla, QStringList& errores) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    // With letra 'X', " x " trims to "x" and is the mark; "S" adds a message and gives false.
    if (t.compare(QString(letra), Qt::CaseInsensitive) == 0) return true;
    errores << QStringLiteral("%1 tiene «%2»: se marca con «%3» o se deja en blanco.")
                   .arg(casilla, t, QString(letra));
    return false;
}
