/*
 * Reads the field dictionary and applies it to windows. ConstruirDiccionario builds the dictionary
 * once, and lookups scan it linearly by exact window name. DefineCamposMnt passes each defined
 * field's column, format and list part to DefineCampo.
 */
#include "maintenance/diccionario_campos.h"

#include "core/ventana_mantenimiento.h"
#include "maintenance/diccionario_campos_datos.h"
#include "maintenance/formato_campo.h"
#include "maintenance/lista_valores.h"

#include <QWidget>

namespace {

// A function-local static, built on the first call; because it lives for the whole program, every
// pointer the lookups return stays valid.
const QList<DiccionarioVentana>& Diccionario() {
    static const QList<DiccionarioVentana> diccionario = ConstruirDiccionario();
    return diccionario;
}

} // namespace

QString CampoVentana::parteLista() const {
    if (lista.isEmpty())
        return QStringLiteral("@");
    // For example, filas 5 gives "****05" followed by ListaValores(lista). The width of 2 is only
    // a minimum, so 120 rows would give three digits.
    return u"****" + QStringLiteral("%1").arg(filas, 2, 10, QLatin1Char('0')) +
           ListaValores(lista);
}

const CampoVentana* DiccionarioVentana::campo(int indice) const {
    // With duplicate indices, the first entry wins.
    for (const CampoVentana& c : campos)
        if (c.indice == indice)
            return &c;
    return nullptr;
}

const DiccionarioVentana* DiccionarioDeVentana(const QString& nombre) {
    for (const DiccionarioVentana& v : Diccionario())
        if (v.nombre == nombre)
            return &v;
    return nullptr;
}

const CampoVentana* CampoDeVentana(const QString& nombre, int indice) {
    const DiccionarioVentana* v = DiccionarioDeVentana(nombre);
    return v ? v->campo(indice) : nullptr;
}

QStringList VentanasConDiccionario() {
    QStringList nombres;
    for (const DiccionarioVentana& v : Diccionario())
        nombres.append(v.nombre);
    return nombres;
}

void DefineCamposMnt(VentanaCampos& ventana) {
    DefineCamposMnt(ventana, ventana.nombre());
}

void DefineCamposMnt(VentanaCampos& ventana, const QString& nombreVentana) {
    // The window's key handling looks at this before the field's own; a Qt window repaints by
    // itself, so there is no redraw switch to turn on.
    if (QWidget* formulario = ventana.formulario())
        formulario->setProperty("KeyPreview", true);
    const DiccionarioVentana* definiciones = DiccionarioDeVentana(nombreVentana);
    if (!definiciones)
        return;
    for (const CampoVentana& c : definiciones->campos)
        DefineCampo(ventana, c.indice, c.indice, c.columna, c.formato, c.parteLista());
}
