/*
 * The Conceptos record window keeps one row per taxpayer: fifteen income and fifteen expense
 * concept names, each with its IRPF, IVA and 347 flags. Captions are built from the field index by
 * RotuloConcepto. LbOp_Click maps the operation buttons onto close, delete, save, create and
 * print. crearConcepto adds the row with every flag set to "Sí" inside ConReintento, and
 * borrarConcepto deletes the row, reporting any failure through TratarError.
 */
#include "taxpayers/conceptos.h"

#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "maintenance/motor_mantenimiento.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"

namespace {

// The fields come in eight blocks of this many, so indices 0 to 119 carry captions.
constexpr int kGruposConcepto = 15;

// The caption of each field: the concept's name and its three flags, per group.
QString RotuloConcepto(int indice) {
    // Example: index 47 gives bloque 3 and numero 3, so "347 ingreso 3"; index 60 gives bloque 4
    // and numero 1, so "Gasto 1".
    const int bloque = indice / kGruposConcepto; // 0-3 income, 4-7 expense
    const int numero = indice % kGruposConcepto + 1;
    const QString clase = bloque < 4 ? QStringLiteral("Ingreso") : QStringLiteral("Gasto");
    switch (bloque % 4) {
    case 0:
        return clase + u' ' + QString::number(numero);
    case 1:
        return QStringLiteral("IRPF ") + clase.toLower() + u' ' + QString::number(numero);
    case 2:
        return QStringLiteral("IVA ") + clase.toLower() + u' ' + QString::number(numero);
    default:
        return QStringLiteral("347 ") + clase.toLower() + u' ' + QString::number(numero);
    }
}

} // namespace

Conceptos::Conceptos(const QString& codigo, QWidget* padre)
    : VentanaFichero(QStringLiteral("Conceptos"), QStringLiteral("Conceptos"), 6, codigo,
                     Rotulos([](int indice) {
                         // Indices of 120 and above get an empty caption.
                         return indice < 8 * kGruposConcepto ? RotuloConcepto(indice) : QString();
                     }),
                     padre) {}

void Conceptos::LbOp_Click(int indice) {
    switch (indice) {
    case 0: // leaving asks about unsaved changes, as every record window does
    case 4: // the card saves first and keeps the window open
        VentanaFichero::LbOp_Click(indice);
        break;
    // Delete asks first, with No as the default. After deleting, the window is unloaded. A failed
    // delete is reported inside borrarConcepto, and the window is still unloaded.
    case 1:
        PunteroPorDefecto();
        if (Dialogos::Mensaje(QStringLiteral("¿Eliminar Concepto?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta +
                                  Dialogos::Defecto::Segundo,
                              QStringLiteral("Eliminar")) == Dialogos::Respuesta::Si) {
            borrarConcepto();
            descargar();
        }
        break;
    // The window is unloaded only when the save succeeds; a failed save leaves it open with the
    // edits.
    case 2:
        if (RegGrabar(*this, recordset()))
            descargar();
        break;
    case 3:
        // No new records: only the first showing creates the taxpayer's single row.
        if (recordset() && !hayRegistros())
            crearConcepto();
        break;
    default:
        break;
    }
}

bool Conceptos::crearConcepto() {
    Recordset& rs = *recordset();
    const QString codigo = codigoContribuyente();
    // creado is false when the work in the lambda could not be completed, and then nothing is
    // shown.
    const bool creado = ConReintento(objectName(), QStringLiteral("PresentaValores%()"),
                                     QStringLiteral("Conceptos"), [&] {
        rs.addNew();
        try {
            rs.setValue(QStringLiteral("Codigo"), codigo);
            // Sets 90 flag columns, six roots for each of fifteen concepts, such as "347Gasto15".
            for (int i = 1; i <= kGruposConcepto; ++i)
                for (const char* raiz : {"RentaIngreso", "RentaGasto", "IVAIngreso", "IVAGasto",
                                         "347Ingreso", "347Gasto"})
                    rs.setValue(QString::fromLatin1(raiz) + QString::number(i),
                                QStringLiteral("Sí"));
            IniCamposRegistro(rs, TextoInicial::Vacio);
            rs.update();
        } catch (const ErrorSistema&) {
            // A half-filled row must not reach the table through a later update.
            try {
                rs.cancelUpdate();
            } catch (const ErrorSistema&) {
            }
            // Rethrown so that ConReintento sees the failure once the pending edit has been
            // dropped.
            throw;
        }
        // Moves to the last row so that the count and the display that follow use it.
        rs.moveLast();
    });
    if (!creado)
        return false;
    MostrarNumRegistros(*this, &rs);
    RegPresentar(*this, rs);
    return true;
}

void Conceptos::borrarConcepto() {
    Recordset* rs = recordset();
    // There is nothing to delete when there is no recordset or it is empty.
    if (!rs || !hayRegistros())
        return;
    try {
        rs->deleteRecord();
    } catch (const ErrorSistema& e) {
        TratarError(objectName(), QStringLiteral("BorrarConcepto()"), e);
    }
}
