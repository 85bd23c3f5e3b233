/*
 * Fills page 1 of return 210, and the country on page 2, from the last of the taxpayer's [Datos
 * 214] records and from the taxpayer's own data, then adds any representatives and the signing
 * date. Campos lets the same field lookups read either a recordset row or a RegistroDatos.
 * EscribirBloque places a person's data at the boxes a Bloque lists. Importar210 writes the
 * taxpayer into the presenter and taxpayer blocks first, so that a class 1 representative matched
 * by NIF can then overwrite the presenter.
 */
#include "forms/import/importar_210.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/db/recordset.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QDate>
#include <functional>
#include <optional>

namespace {

// The fields of a record by name, as text or money: the income record, the taxpayer or a
// representative, whichever way each is held.
class Campos {
public:
    // Every lookup goes through leer_, so the callable must stay valid while the Campos is in use;
    // the lambdas passed in capture the recordset or record by reference.
    explicit Campos(std::function<QVariant(const QString&)> leer) : leer_(std::move(leer)) {}
    QString operator()(const char* campo) const {
        return TextoDeValor(leer_(QString::fromLatin1(campo)));
    }
    Importe dinero(const char* campo) const {
        return Informes::ImporteDeValor(leer_(QString::fromLatin1(campo)));
    }

private:
    std::function<QVariant(const QString&)> leer_;
};

// The record of the income: what the section reads of it.
struct Renta214 {
    QString nif, siglas, domicilio, numero, codigoPostal, poblacion, representante;
    Importe base, tipo, retenciones;
};

Renta214 LeerRenta(const Recordset& rs) {
    const Campos c([&rs](const QString& n) { return rs.value(n); });
    Renta214 r;
    r.nif = c("Nif");
    r.siglas = c("Siglas");
    r.domicilio = c("Domicilio");
    r.numero = c("Numero");
    r.codigoPostal = c("CodigoPostal");
    r.poblacion = c("Poblacion");
    r.representante = c("CodigoRepresentante");
    // Base and withholdings are read as money from Nume2 and Nume3; the representative is kept as
    // text and later compared against NIFs.
    r.base = c.dinero("Nume2");
    r.tipo = c.dinero("PorcentajeGravamen");
    r.retenciones = c.dinero("Nume3");
    return r;
}

// A person's block: NIF, kind ("F", a natural person), name, address, number, town, province
// and postal code, at the given boxes of page 1 (0: not written).
struct Bloque {
    int nif, fisica, nombre, domicilio, numero, poblacion, provincia, codigoPostal;
};
constexpr Bloque kPresentador{6, 7, 8, 9, 10, 11, 12, 13};
// The taxpayer's block has no postal code box, and box 23, between its name and address boxes,
// receives the income record's NIF at the import.
constexpr Bloque kContribuyente{20, 21, 22, 24, 25, 26, 27, 0};
constexpr Bloque kRepresentante{28, 29, 30, 31, 32, 33, 34, 35};

void EscribirBloque(CasillasImportacion& c, const Bloque& b, const Campos& p,
                    const QString& nombre, const QString& domicilio) {
    c.texto(1, b.nif, p("Nif"));
    c.texto(1, b.fisica, QStringLiteral("F"));
    c.texto(1, b.nombre, nombre);
    c.texto(1, b.domicilio, domicilio);
    c.texto(1, b.numero, p("Numero"));
    c.texto(1, b.poblacion, p("Poblacion"));
    c.texto(1, b.provincia, p("Provincia"));
    if (b.codigoPostal) c.texto(1, b.codigoPostal, p("CodigoPostal"));
}

// The taxpayer is named as the forms name him; a representative with blanks only.
QString NombreCompleto(const Campos& p, bool soloBlancos) {
    return ApellidosYNombre(p("Apellido1"), p("Apellido2"), p("Nombre"), soloBlancos);
}

} // namespace

QString AvisoRentasNoImportadas210(int registros) {
    // Called only with more than one record, so fuera is at least 1: 3 records give "y 2 no se han
    // importado", and 2 records give "y 1 no se ha importado".
    const int fuera = registros - 1;
    return QStringLiteral("El contribuyente tiene %1 registros de rentas de no residentes y la "
                          "autoliquidación declara una renta: se ha importado el último, y %2 %3.")
        .arg(registros)
        .arg(fuera)
        .arg(fuera == 1 ? QStringLiteral("no se ha importado")
                        : QStringLiteral("no se han importado"));
}

void Importar210(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    paso.contexto = QStringLiteral("Datos 214");
    BaseDatos& db = *fuente.datos;
    std::optional<Renta214> renta;
    int registros = 0;
    {
        Recordset rs = paso([&] {
            return db.openRecordset(
                QStringLiteral("SELECT * FROM [Datos 214] WHERE Codigo = ? ORDER BY Contador"),
                {datos.codigoContribuyente}, TipoRecordset::Snapshot);
        });
        // Each row overwrites renta, so the last row by Contador is the one kept, while registros
        // counts every row for the notice.
        while (!rs.eof()) {
            renta = LeerRenta(rs);
            ++registros;
            paso([&] { rs.moveNext(); });
        }
        // Closed at the end of its block, before the representatives are queried.
        rs.close();
    }
    if (!renta) return AvisarSinDatosImportacion();

    // The source's taxpayer when one is given, else the taxpayer of the form's own context.
    const RegistroDatos& registro =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    const Campos contribuyente([&registro](const QString& n) { return registro.campo(n); });
    CasillasImportacion c(impreso);

    // The income: where the property lies, whose country, its type and currency, and the amounts.
    QStringList situacion;
    // Street sign, street, number, postal code and town, each trimmed and joined by spaces, give
    // the property's location.
    for (const QString& parte : {renta->siglas, renta->domicilio, renta->numero,
                                 renta->codigoPostal, renta->poblacion})
        situacion << parte.trimmed();
    c.texto(1, 44, situacion.join(u' '));
    c.texto(1, 45, contribuyente("CodigoPais"));
    c.texto(1, 46, QStringLiteral("02"));
    c.texto(1, 47, QString::fromUtf16(kDivisaEuro210));
    c.numero(1, 48, renta->base);
    c.numero(1, 60, renta->tipo);
    c.numero(1, 65, renta->retenciones);
    // The imputed income accrues on the last day of the year it belongs to.
    c.numero(1, 3, 31);
    c.numero(1, 4, 12);
    c.numero(1, 5, 2015);

    // The taxpayer presents the return and is its taxpayer, unless a presenter stands in.
    const QString nombre = NombreCompleto(contribuyente, false);
    const QString domicilio =
        contribuyente("Siglas").trimmed() + u' ' + contribuyente("Domicilio").trimmed();
    // The taxpayer fills both the presenter block and the taxpayer block; a class 1 representative
    // may overwrite the presenter below.
    EscribirBloque(c, kPresentador, contribuyente, nombre, domicilio);
    EscribirBloque(c, kContribuyente, contribuyente, nombre, domicilio);
    c.texto(1, 23, renta->nif);
    c.texto(2, 18, contribuyente("CodigoPais"));

    // Representatives are read only when the income names one, and rows with an empty Clase are
    // ignored.
    if (!renta->representante.isEmpty()) {
        Recordset rs = paso([&] {
            return db.openRecordset(
                QStringLiteral("SELECT * FROM Representantes WHERE Codigo = ? ORDER BY Contador"),
                {datos.codigoContribuyente}, TipoRecordset::Snapshot);
        });
        while (!rs.eof()) {
            const Campos r([&rs](const QString& n) { return rs.value(n); });
            const QString clase = r("Clase");
            if (!clase.isEmpty()) {
                const QString suNombre = NombreCompleto(r, true);
                const QString suDomicilio = r("Siglas") + u' ' + r("Domicilio");
                // A class 1 row replaces the presenter only when its NIF equals the income's
                // representative, ignoring blanks at the ends. Every class 2 row writes the
                // representative block, so the last such row read stays.
                if (clase.startsWith(u'1') &&
                    r("Nif").trimmed() == renta->representante.trimmed())
                    EscribirBloque(c, kPresentador, r, suNombre, suDomicilio);
                else if (clase.startsWith(u'2'))
                    EscribirBloque(c, kRepresentante, r, suNombre, suDomicilio);
            }
            paso([&] { rs.moveNext(); });
        }
        rs.close();
    }

    // The signing date is today's: day and year as numbers, the month as its name in capitals.
    c.numero(1, 69, fuente.hoy.day());
    c.texto(1, 70, NombreMesMinusculas(fuente.hoy.month()).toUpper());
    c.numero(1, 71, fuente.hoy.year());

    // The notice comes only after the form is filled.
    if (registros > 1)
        Dialogos::Mensaje(AvisoRentasNoImportadas210(registros),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Importación"));
}
