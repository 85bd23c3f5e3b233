#pragma once

// What the import tests share: an installation with its databases open, a taxpayer, entries and
// VAT activities written straight into the data file, and the 303 the build compiled, loaded and
// imported as the form window does it.

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "forms/apoyo/impreso_construido.h"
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

// One VAT line of an entry: whether it carries VAT ("Sí"), base, rate, quota, surcharge rate and
// surcharge.
struct Linea303 {
    const char* deducible = "Sí";
    double base = 0, porcentaje = 0, cuota = 0, equivalencia = 0, recargo = 0;
};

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
                       fecha,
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

    // A VAT activity of the taxpayer: its columns by name.
    void ActividadIva(const QList<std::pair<QString, QVariant>>& campos) {
        QStringList columnas{QStringLiteral("Codigo")};
        QVariantList v{kCodigo303};
        for (const auto& [nombre, valor] : campos) {
            columnas << nombre;
            v << valor;
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO Iva (") + columnas.join(u", ") +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + u')',
                        v);
    }

    // A stored box of a return of this taxpayer.
    void Almacenado(BaseDatos& db, const QString& modelo, const QString& tipo, int hoja,
                    int casilla, double valor) {
        db.execute(
            QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                           "IndexCampo, TipoCampo, ValorNume) VALUES (?, ?, ?, ?, ?, 'N', ?)"),
            {QString(u'E' + kCodigo303), modelo, tipo, hoja, casilla, valor});
    }

    // Loads the model for the period, as the window does, and imports it; with recalcular, the
    // form is then recalculated as the window does after an import.
    void Importar(const QString& modelo, const QString& periodo, bool mensual,
                  bool recalcular = true) {
        contribuyente = ContribuyentePrueba(mensual);
        contribuyente.poner(QStringLiteral("IvaTrimestre4"), QStringLiteral("C"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, periodo, contribuyente));
        impreso.contexto.codigo = kCodigo303;
        LimpiarParaImportar(impreso);
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = periodo;
        datos.codigoModelo = modelo;
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = kCodigo303;
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate(2017, 1, 20);
        ImportarDatosModelo(datos, fuente);
        if (recalcular) {
            ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        }
    }

    double Casilla(int hoja, int casilla) const { return impreso.campo(hoja, casilla).ValorNume; }
    QString Texto(int hoja, int casilla) const { return impreso.campo(hoja, casilla).ValorAlfa; }

    InstalacionPrueba instalacion;
    // Notices are accepted and recorded; a test that looks at them installs its own script.
    Dialogos::Guion avisos;
    RegistroMapa contribuyente;
    ImpresoCargado impreso;
};
