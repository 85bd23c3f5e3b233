/*
 * Builds the fixture that the book tests run on. The constructor seeds an installation, opens the
 * databases and the scratch database, creates one taxpayer and one direct-estimation activity, and
 * keeps that activity's counter. Conceptos, Cliente, Asiento and Emitida then insert rows into
 * DbDatos, and Cliente and Asiento return the counter of the row just written. Anyo gives the 2016
 * limits used to read the entries back. PaginasPdf and LineasPagina turn a saved PDF into trimmed
 * text lines, so a test can compare a printed book line by line.
 */
#pragma once

// What the tests of the books share: an installation with its databases and the scratch database
// open, a taxpayer whose code would change any statement it were pasted into, one
// direct-estimation activity, its clients and suppliers, and entries written as the entry window
// stores them.

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "listings/libro_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Every statement in this fixture passes the code as a bound "?" parameter, never as text built
// into the SQL.
inline const QString kCodigoLibro = QStringLiteral("L'1'OR'1");

// An amount as typed: "1.210,50".
inline Importe Euros(const char* texto) {
    // If LeerImporte cannot read the text, the result is a default-constructed Importe rather than
    // a test failure.
    return LeerImporte(QString::fromUtf8(texto)).value_or(Importe());
}

// One VAT line of an entry: base, rate, quota, deductible, surcharge rate and quota, income tax.
struct LineaPrueba {
    const char* base = "0";
    const char* tipo = "0";
    const char* cuota = "0";
    const char* deducible = "Sí";
    const char* tipoRecargo = "0";
    const char* recargo = "0";
    const char* irpf = "Sí";
};

// An entry as the entry window stores it; dates "dd-mm-yyyy", nullptr for none.
struct AsientoPrueba {
    const char* tipoIG = "I";
    const char* fecha = "10-01-2016";
    const char* fechaFactura = nullptr;
    const char* serie = "";
    const char* numero = "";
    int registro = 0;
    const char* nif = "";
    qint64 contadorCliPro = 0;
    int concepto = 1;
    const char* total = "0";
    const char* retencion = "0";
    LineaPrueba lineas[3] = {};
    const char* regimen = "G";
    const char* clase = "+";
    const char* comentario = "";
    // Cash criterion: "Z", the collection's date, amount, means and account.
    const char* criterioCaja = "";
    const char* fechaCobro = nullptr;
    const char* importeCobro = "0";
    const char* medioCobro = " ";
    const char* cuentaCobro = "";
};

// nullptr becomes a null QVariant, stored as no date. Otherwise the text is read as dd-MM-yyyy, so
// "10-01-2016" is 10 January 2016.
inline QVariant FechaPrueba(const char* texto) {
    return texto ? QVariant(QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd-MM-yyyy")))
                 : QVariant();
}

class LibroListados : public ::testing::Test {
protected:
    // The order matters: the databases must be open before the taxpayer is created and updated,
    // and the activity row must exist before Ultimo can take its counter.
    LibroListados() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        EXPECT_TRUE(AbrirBDTemp(RutaTemporal(), DbTemporal));
        Espacio().setEsperaBloqueo(0);
        instalacion.contribuyente(kCodigoLibro);
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Nif = ?, Apellido1 = ?, "
                                         "Apellido2 = ?, Nombre = ? WHERE Codigo = ?"),
                          {QStringLiteral("12345678Z"), QStringLiteral("Peña"),
                           QStringLiteral("Ibáñez"), QStringLiteral("Núria"), kCodigoLibro});
        // The recordset is read again so it carries the NIF and names that the UPDATE just wrote.
        RsContribuyentes.requery();
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe, "
                                       "Descripcion, RegimenIVA) VALUES (?, ?, ?, ?)"),
                        {kCodigoLibro, QStringLiteral("659.4"), QStringLiteral("Librería"),
                         QStringLiteral("G")});
        // The new activity's counter is taken as the table's highest Contador.
        actividad = Ultimo(QStringLiteral("Actividades Directas"));
    }
    // NombreUsuario is not a member of the fixture, so clearing it keeps one test's value from
    // reaching the next.
    ~LibroListados() override { NombreUsuario.clear(); }

    qint64 Ultimo(const QString& tabla) {
        Recordset rs = DbDatos.openRecordset(QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(tabla),
                                             {}, TipoRecordset::Snapshot);
        // With no rows, Max gives NULL, and toLongLong turns that into 0.
        return rs.value(0).toLongLong();
    }

    // Duplicate NIFs are accepted, because each call inserts a new row. The suplidos fixture
    // relies on this with two clients sharing B11111111.
    qint64 Cliente(const char* nif, const char* nombre) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) "
                                       "VALUES (?, ?, ?)"),
                        {kCodigoLibro, QString::fromUtf8(nif), QString::fromUtf8(nombre)});
        return Ultimo(QStringLiteral("ClientesProveedores"));
    }

    // Always writes all 15 income/expense pairs, and any missing name becomes a single blank. For
    // example, ({"Ventas", "Servicios"}, {"Compras"}) fills DescripcionIngreso1-2 and
    // DescripcionGasto1, and the other 27 fields are " ", which gives 31 placeholders in all.
    void Conceptos(const QStringList& ingresos, const QStringList& gastos) {
        QString columnas = QStringLiteral("Codigo");
        QString marcas = QStringLiteral("?");
        QVariantList valores{kCodigoLibro};
        for (int i = 0; i < 15; ++i) {
            columnas += QStringLiteral(", DescripcionIngreso%1, DescripcionGasto%1").arg(i + 1);
            marcas += QStringLiteral(", ?, ?");
            valores << ingresos.value(i, QStringLiteral(" ")) << gastos.value(i, QStringLiteral(" "));
        }
        DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (%1) VALUES (%2)").arg(columnas, marcas),
                        valores);
    }

    // Columns and values are two parallel lists, so their orders must match: 23 entry fields plus
    // 7 per VAT line for 3 lines, 44 in all. The concept text is derived from the number, so
    // concept 2 is stored as "Concepto 2".
    qint64 Asiento(const AsientoPrueba& a) {
        QStringList columnas{"Codigo", "TipoActividad", "NumeroActividad", "TipoIG", "RegimenIva",
                             "Fecha", "NumConcepto", "Concepto", "NifClienteProveedor",
                             "ContadorClienteProveedor", "ImporteFactura", "Retencion", "ClaseMov",
                             "FechaFactura", "SerieFactura", "NumeroFactura", "NumeroRegistro",
                             "Comentario", "ClaveCriterioCaja", "FechaCobroCriterioCaja",
                             "ImporteCriterioCaja", "MedioCriterioCaja", "CuentaCriterioCaja"};
        QVariantList valores{kCodigoLibro,
                             QStringLiteral("D"),
                             actividad,
                             QString::fromLatin1(a.tipoIG),
                             QString::fromLatin1(a.regimen),
                             FechaPrueba(a.fecha),
                             a.concepto,
                             QStringLiteral("Concepto %1").arg(a.concepto),
                             QString::fromUtf8(a.nif),
                             a.contadorCliPro,
                             QVariant::fromValue(Euros(a.total)),
                             QVariant::fromValue(Euros(a.retencion)),
                             QString::fromLatin1(a.clase),
                             FechaPrueba(a.fechaFactura),
                             QString::fromUtf8(a.serie),
                             QString::fromUtf8(a.numero),
                             a.registro,
                             QString::fromUtf8(a.comentario),
                             QString::fromLatin1(a.criterioCaja),
                             FechaPrueba(a.fechaCobro),
                             QVariant::fromValue(Euros(a.importeCobro)),
                             QString::fromLatin1(a.medioCobro),
                             QString::fromLatin1(a.cuentaCobro)};
        for (int l = 0; l < 3; ++l) {
            const LineaPrueba& x = a.lineas[l];
            const QString n = QString::number(l + 1);
            columnas << "BaseImponible" + n << "PorcentajeIva" + n << "CuotaIva" + n
                     << "IvaDeducible" + n << "PorcentajeEquiva" + n << "CuotaEquivalencia" + n
                     << "IRPF" + n;
            valores << QVariant::fromValue(Euros(x.base)) << QVariant::fromValue(Euros(x.tipo))
                    << QVariant::fromValue(Euros(x.cuota)) << QString::fromUtf8(x.deducible)
                    << QVariant::fromValue(Euros(x.tipoRecargo))
                    << QVariant::fromValue(Euros(x.recargo)) << QString::fromUtf8(x.irpf);
        }
        // One "?" is written per column name, so the placeholder count follows the column list
        // automatically.
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                            .arg(columnas.join(u','), QStringList(columnas.size(), "?").join(u',')),
                        valores);
        return Ultimo(QStringLiteral("Movimientos"));
    }

    // An issued invoice of the activity; the mark of its first VAT line.
    qint64 Emitida(const char* fecha, const char* numero, const char* serie = "", const char* marca = "Sí") {
        // Every other field keeps its default: an income "I", class "+", regime "G", total "0".
        AsientoPrueba a;
        a.fecha = fecha;
        a.numero = numero;
        a.serie = serie;
        a.lineas[0].deducible = marca;
        return Asiento(a);
    }

    // The limits of the whole year of the activity, as LimitesMov answers them.
    LimitesLibro Anyo() const {
        LimitesLibro l;
        l.codigo = kCodigoLibro;
        l.tipoActividad = QStringLiteral("D");
        l.actividad = actividad;
        l.desde = QDate(2016, 1, 1);
        l.hasta = QDate(2016, 12, 31);
        l.descripcion = QStringLiteral("Librería");
        l.epigrafe = QStringLiteral("659.4");
        return l;
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    // Set in the constructor to the counter of the activity that every entry is booked to.
    qint64 actividad = 0;
};

// The text of a PDF page by page, blanks run together; pages end in a form feed.
inline QStringList PaginasPdf(const QString& ruta) {
    // Runs pdftotext with -layout and its output on stdout. It waits up to 60 s, and a timeout, a
    // failed start or a nonzero exit records a non-fatal failure and returns an empty list.
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return {};
    }
    // Runs of spaces and tabs shrink to one blank, so the width of the layout's columns does not
    // matter. Newlines are kept, so LineasPagina can still split lines.
    QStringList paginas = QString::fromUtf8(proceso.readAllStandardOutput())
                              .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "))
                              .split(u'\f');
    // The final form feed leaves an empty piece, which is dropped: "A\fB\f" splits into "A", "B",
    // "" and returns "A", "B".
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// The lines of a page that have something, trimmed.
inline QStringList LineasPagina(const QString& pagina) {
    // Blank lines are skipped, so " a \n\n b" gives "a", "b".
    QStringList lineas;
    for (const QString& l : pagina.split(u'\n'))
        if (!l.trimmed().isEmpty()) lineas << l.trimmed();
    return lineas;
}

// ----- Driving the windows -----

#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"

// The index of the dialog's field that has the focus; -1 none.
template <class Ventana> int CampoConFoco(const Ventana& v) {
    return CampoConFoco(v, 9);
}
