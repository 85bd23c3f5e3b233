/*
 * Builds the fixture for the model 184 tests. The constructor seeds an installation, opens its
 * databases with no lock wait and registers the taxpayer code. The static helpers then write rows
 * for that code into the data file, mostly through Insertar, and Cuenta counts them back. Every
 * helper except Liquidacion keys its rows by kCodigo184, so all of a test's books belong to one
 * taxpayer.
 */
#pragma once

// What the model 184 tests share: an installation with its databases open, a taxpayer whose code
// would change any statement it were pasted into, and the books of an entity under income
// attribution written straight into the data file.

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "forms/model184/almacen_184.h"
#include "platform/ui/dialogos_guion.h"

#include <QDate>
#include <gtest/gtest.h>

// Every helper binds it as a parameter rather than writing it into the SQL text, so the quotes in
// it stay data.
inline const QString kCodigo184 = QStringLiteral("C'or'1=1");

// The text must be one Importe::desdeTexto accepts, since its result is dereferenced without a
// check.
inline Importe Euros(const char* texto) {
    return *Importe::desdeTexto(QString::fromLatin1(texto));
}
inline QVariant Dinero184(const char* texto) {
    return QVariant::fromValue(Euros(texto));
}

class Libro184 : public ::testing::Test {
protected:
    // The constructor uses EXPECT rather than ASSERT because gtest's fatal assertions need a
    // void-returning function. The steps run in order: seed, open, set the lock wait to zero, then
    // add the taxpayer.
    Libro184() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Espacio().setEsperaBloqueo(0);
        instalacion.contribuyente(kCodigo184);
    }

    // A row of a table of the books: its columns by name.
    static void Insertar(const QString& tabla, const QList<std::pair<QString, QVariant>>& campos) {
        // Only table and column names go into the statement text; the brackets allow a table name
        // with a space, such as "Actividades Directas".
        QStringList columnas;
        QVariantList v;
        for (const auto& [nombre, valor] : campos) {
            columnas << nombre;
            v << valor;
        }
        // One "?" per value, so three fields give "VALUES (?, ?, ?)" and every value is bound.
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] (") +
                            columnas.join(u", ") + QStringLiteral(") VALUES (") + marcas.join(u", ") +
                            u')',
                        v);
    }

    static void Socio(const char* nif, const char* apellido, const char* porcentaje,
                      const char* codigoPostal = "46001") {
        Insertar(QStringLiteral("Socios"),
                 {{"Codigo", kCodigo184},
                  {"Nif", QString::fromLatin1(nif)},
                  {"Apellido1", QString::fromUtf8(apellido)},
                  {"Apellido2", QStringLiteral("GARCIA")},
                  {"Nombre", QStringLiteral("ANA")},
                  {"Siglas", QStringLiteral("CL")},
                  {"Domicilio", QStringLiteral("MAYOR")},
                  {"Numero", QStringLiteral("3")},
                  {"Poblacion", QStringLiteral("VALENCIA")},
                  {"CodigoPostal", QString::fromLatin1(codigoPostal)},
                  {"PorcentajeParticipacion", Dinero184(porcentaje)}});
    }

    // A direct-estimation activity with the same income and expenses every quarter.
    static void Directa(const char* tipo, const char* regimen, const char* epigrafe,
                        const char* ingresoTrimestre, const char* gastoTrimestre) {
        // CoeficienteGastos is always 5; only the quarter amounts vary between calls.
        QList<std::pair<QString, QVariant>> c{{"Codigo", kCodigo184},
                                              {"TipoActividad", QString::fromLatin1(tipo)},
                                              {"Regimen", QString::fromLatin1(regimen)},
                                              {"Epigrafe", QString::fromLatin1(epigrafe)},
                                              {"CoeficienteGastos", Dinero184("5")}};
        // Four quarters of the same amounts: "10000" a quarter makes 40,000 for the year.
        for (int q = 1; q <= 4; ++q) {
            c.append({QStringLiteral("IngresoTrimestre%1").arg(q), Dinero184(ingresoTrimestre)});
            c.append({QStringLiteral("GastosTrimestre%1").arg(q), Dinero184(gastoTrimestre)});
        }
        Insertar(QStringLiteral("Actividades Directas"), c);
    }

    static void Modulos(const char* epigrafe, const char* neto) {
        Insertar(QStringLiteral("Modulos Empresariales"),
                 {{"Codigo", kCodigo184}, {"Epigrafe", QString::fromLatin1(epigrafe)},
                  {"NetoModulos", Dinero184(neto)}});
    }

    // A box of a partner's stored instalment form.
    static void Liquidacion(const char* nif, const char* modelo, const char* tipo, int casilla,
                            double valor, int hoja = 1) {
        // These rows are keyed by "S" followed by the partner's NIF, not by the taxpayer code, and
        // are stored as numeric fields ("N") in ValorNume.
        Insertar(QStringLiteral("Liquidaciones"),
                 {{"Codigo", QString(u'S' + QString::fromLatin1(nif))},
                  {"Modelo", QString::fromLatin1(modelo)},
                  {"Tipo", QString::fromLatin1(tipo)},
                  {"Hoja", hoja},
                  {"IndexCampo", casilla},
                  {"TipoCampo", QStringLiteral("N")},
                  {"ValorNume", valor}});
    }

    // A cover stored as the user saves it.
    static void Caratula(const char* nif = "E12345674", const char* nombre = "TALLER ARTE CB") {
        // Starts from sheet 0's initial row, so any field not set here keeps its initial value.
        Fila184 c = FilaInicial184(0);
        c.fijar(QStringLiteral("Nif"), QString::fromLatin1(nif));
        c.fijar(QStringLiteral("Nombre"), QString::fromUtf8(nombre));
        c.fijar(QStringLiteral("TipoEntidad"), QStringLiteral("1"));
        c.fijar(QStringLiteral("Actividad"), QStringLiteral("2"));
        c.fijar(QStringLiteral("Telefono"), QStringLiteral("963000000"));
        c.fijar(QStringLiteral("PersonaContacto"), QStringLiteral("ANA GARCIA"));
        c.fijar(QStringLiteral("FechaFirma"), QStringLiteral("31-01-2017"));
        GuardarCaratula184(DbDatos, kCodigo184, c);
    }

    // Counts only the rows of this test's taxpayer in the given table.
    static long Cuenta(const QString& tabla) {
        return DbDatos.contarFilas(QStringLiteral("SELECT * FROM [") + tabla +
                                       QStringLiteral("] WHERE Codigo = ?"),
                                   {kCodigo184});
    }

    // Built before the constructor body runs, so sembrar has an installation to act on.
    InstalacionPrueba instalacion;
};
