#pragma once

// What the import tests share: an installation with its databases open, a taxpayer, entries and
// VAT activities written straight into the data file, and the 303 the build compiled, loaded and
// imported as the form window does it.

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "entries/campos_movimiento.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_modelo.h"
#include "platform/ui/dialogos_guion.h"

#include <QDate>
#include <gtest/gtest.h>

// A taxpayer code that would change any statement it were pasted into.
inline const QString kCodigo303 = QStringLiteral("Q'or'1'=1");

// The opening paragraphs of the VAT imports' closing notices, as the user reads them; each is
// followed by the entries it names.
inline const QString kAvisoCuotaSinIva = QStringLiteral(
    "Estos asientos tienen cuota de IVA en una clase que no la devenga ni la deduce (entregas "
    "intracomunitarias y exportaciones, exentas; amortizaciones y empleados, que no son "
    "operaciones; operaciones no sujetas; suplidos, pagados en nombre del cliente): esa cuota "
    "no se ha sumado en el impreso. Si la clase no es la del asiento, corríjala en la ventana "
    "de movimientos y vuelva a importar.");
inline const QString kAvisoSinFecha = QStringLiteral(
    "Estos asientos no tienen fecha: se han sumado en el último periodo del año. Póngales su "
    "fecha en la ventana de movimientos y vuelva a importar.");
inline const QString kAvisoOtroAnyo = QStringLiteral(
    "Estos asientos tienen fecha de otro año: no son de los libros de 2016 y no se han sumado "
    "en el impreso. Corrija su fecha en la ventana de movimientos, o llévelos a los libros de "
    "su año, y vuelva a importar.");

// One VAT line of an entry: whether it carries VAT ("Sí"), base, rate, quota, surcharge rate and
// surcharge.
struct Linea303 {
    const char* deducible = "Sí";
    double base = 0, porcentaje = 0, cuota = 0, equivalencia = 0, recargo = 0;
};

// The code of an entry class by its name in the entry window's list.
inline QByteArray ClaseDeMovimiento(const char* nombre) {
    const QStringList lista = AsignaListaMov(QStringLiteral("CLASEMOV")).split(u'|');
    const qsizetype i = lista.indexOf(QString::fromUtf8(nombre));
    EXPECT_TRUE(i >= 0 && i % 2 == 0) << nombre;
    return i >= 0 && i % 2 == 0 ? lista.value(i + 1).toLatin1() : QByteArray("?");
}

inline QVariant Dinero(double d) {
    return QVariant::fromValue(Importe::desdeDouble(d).value_or(Importe()));
}

class Libro303 : public ::testing::Test {
protected:
    Libro303() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        instalacion.contribuyente(kCodigo303);
    }

    // An entry: its date, side ("I" income, "G" expense), class, VAT lines and regime; under the
    // cash criterion, the key "Z" and the collection date.
    void Asiento(const QDate& fecha, const char* tipo, const char* clase,
                 const QList<Linea303>& lineas, const char* regimen = "G",
                 const char* claveCaja = nullptr, const QDate& cobro = QDate()) {
        QVariantList v{kCodigo303,
                       QString::fromLatin1(tipo),
                       QString::fromLatin1(regimen),
                       fecha.isValid() ? QVariant(fecha) : QVariant(),
                       QString::fromLatin1(clase),
                       claveCaja ? QVariant(QString::fromLatin1(claveCaja)) : QVariant(),
                       cobro.isValid() ? QVariant(cobro) : QVariant()};
        QString columnas = QStringLiteral("Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                                          "ClaveCriterioCaja, FechaCobroCriterioCaja");
        for (int n = 1; n <= lineas.size(); ++n) {
            const Linea303& l = lineas[n - 1];
            columnas += QStringLiteral(", IvaDeducible%1, BaseImponible%1, PorcentajeIva%1, "
                                       "CuotaIva%1, PorcentajeEquiva%1, CuotaEquivalencia%1")
                            .arg(n);
            v << QString::fromUtf8(l.deducible) << Dinero(l.base) << Dinero(l.porcentaje)
              << Dinero(l.cuota) << Dinero(l.equivalencia) << Dinero(l.recargo);
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (") + columnas +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + u')',
                        v);
    }

    // The counter of the row written last to a table, by default the entries.
    static qint64 UltimoContador(const char* tabla = "Movimientos") {
        qint64 ultimo = 0;
        DbDatos.recorrerFilas(
            QStringLiteral("SELECT Max(Contador) FROM [%1]").arg(QString::fromLatin1(tabla)), {},
            [&](const QVector<QVariant>& f) {
                ultimo = f[0].toLongLong();
                return false;
            });
        return ultimo;
    }

    // A row of one of the taxpayer's tables (an activity, a summary's data): its columns by name.
    void Fila(const QString& tabla, const QList<std::pair<QString, QVariant>>& campos) {
        QStringList columnas{QStringLiteral("Codigo")};
        QVariantList v{kCodigo303};
        for (const auto& [nombre, valor] : campos) {
            columnas << nombre;
            v << valor;
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] (") +
                            columnas.join(u", ") + QStringLiteral(") VALUES (") +
                            marcas.join(u", ") + u')',
                        v);
    }

    // A VAT activity of the taxpayer: its columns by name.
    void ActividadIva(const QList<std::pair<QString, QVariant>>& campos) {
        Fila(QStringLiteral("Iva"), campos);
    }

    // A stored box of a return of this taxpayer.
    void Almacenado(BaseDatos& db, const QString& modelo, const QString& tipo, int hoja,
                    int casilla, double valor) {
        db.execute(
            QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                           "IndexCampo, TipoCampo, ValorNume) VALUES (?, ?, ?, ?, ?, 'N', ?)"),
            {QString(u'E' + kCodigo303), modelo, tipo, hoja, casilla, valor});
    }

    // How the form window imports a form: the frame's import (models or summaries), the day it
    // runs, the data folder, whose form it is and his share.
    struct ComoImportar {
        void (*importar)(ImportacionImpreso&, const FuenteImportacion&) = ImportarDatosModelo;
        QDate hoy = QDate(2017, 1, 20);
        bool recalcular = true;
        QString pathDatos = PathDatos;
        QString prefijo = QStringLiteral("E");
        QString codigo = kCodigo303;
        const RegistroDatos* socio = nullptr;
        Importe participacion = Importe::desdeEntero(100);
        QString pagoHipoteca = {};
    };

    // Loads the model for the period with the fixture's taxpayer record, as the window does,
    // clears it and imports it; then recalculates it as the window does after an import.
    void ImportarImpreso(const QString& modelo, const QString& periodo,
                         const ComoImportar& como) {
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, periodo, contribuyente));
        impreso.contexto.prefijo = como.prefijo;
        impreso.contexto.codigo = como.codigo;
        impreso.contexto.socio = como.socio;
        LimpiarParaImportar(impreso);
        importacion = ImportacionImpreso();
        importacion.codigoContribuyente = kCodigo303;
        importacion.periodo = periodo;
        importacion.codigoModelo = modelo;
        importacion.participacion = como.participacion;
        importacion.impreso = &impreso;
        importacion.prefijo = como.prefijo;
        importacion.identificador = como.codigo;
        importacion.pagoHipoteca = como.pagoHipoteca;
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.socio = como.socio;
        fuente.pathDatos = como.pathDatos;
        fuente.hoy = como.hoy;
        como.importar(importacion, fuente);
        if (como.recalcular) {
            ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        }
    }

    // Loads the model for the period, as the window does, and imports it; with recalcular, the
    // form is then recalculated as the window does after an import.
    void Importar(const QString& modelo, const QString& periodo, bool mensual,
                  bool recalcular = true) {
        contribuyente = ContribuyentePrueba(mensual);
        contribuyente.poner(QStringLiteral("IvaTrimestre4"), QStringLiteral("C"));
        ImportarImpreso(modelo, periodo, {.recalcular = recalcular});
    }

    // The loaded form saved as the form window saves it.
    void Guardar() {
        ImpresoAlmacenado almacen(Espacio(), DbDatos, DbLegal);
        ASSERT_TRUE(almacen.AbrirFicheros());
        ASSERT_TRUE(almacen.OpAceptar(impreso));
        almacen.CerrarFicheros();
    }

    double Casilla(int hoja, int casilla) const { return impreso.campo(hoja, casilla).ValorNume; }
    QString Texto(int hoja, int casilla) const { return impreso.campo(hoja, casilla).ValorAlfa; }

    InstalacionPrueba instalacion;
    // Notices are accepted and recorded; a test that looks at them installs its own script.
    Dialogos::Guion avisos;
    RegistroMapa contribuyente;
    ImpresoCargado impreso;
    // The last import's arguments, as the import left them.
    ImportacionImpreso importacion;
};
