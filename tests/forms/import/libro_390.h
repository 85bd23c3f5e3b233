#pragma once

// What the tests of the annual VAT summary share: the book and activities of the 303's tests, the
// year's 303 returns imported and saved as the form window does it, the summary gathered from the
// data file and imported into the 390 the build compiled, and the list of the boxes the import
// may write.

#include "forms/engine/impreso_almacenado.h"
#include "forms/import/importar_390.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"

#include <cmath>
#include <limits>
#include <set>

// Every box of the 390 the import may write, by page, with its kind: "A" text, "N" number. The
// form's modelo.txt declares the same boxes `fija`, and every result of the tests stays inside.
struct CasillaImportada390 {
    int hoja;
    int numero;
    char tipo;
};

inline QList<CasillaImportada390> CasillasImportadas390() {
    QList<CasillaImportada390> r;
    const auto rango = [&r](int hoja, int desde, int hasta, char tipo) {
        for (int b = desde; b <= hasta; ++b)
            r << CasillaImportada390{hoja, b, tipo};
    };
    // Page 1: seven activities (description, code, epigraph), the natural-person representative,
    // the "No" of insolvency and both answers of the two cash-criterion questions, and three
    // company representatives (name, NIF, the power's day, month and year, notary).
    for (int s = 18; s < 37; s += 3)
        r << CasillaImportada390{1, s + 1, 'A'} << CasillaImportada390{1, s + 2, 'N'}
          << CasillaImportada390{1, s + 3, 'A'};
    rango(1, 40, 51, 'A');
    rango(1, 53, 57, 'A');
    for (int s : {59, 66, 73})
        r << CasillaImportada390{1, s, 'A'} << CasillaImportada390{1, s + 2, 'A'}
          << CasillaImportada390{1, s + 3, 'N'} << CasillaImportada390{1, s + 4, 'N'}
          << CasillaImportada390{1, s + 5, 'N'} << CasillaImportada390{1, s + 6, 'A'};
    // Page 2, only where not zero: the ordinary regime, intra-community acquisitions of goods,
    // reverse charge and modifications, the surcharge by rate, the cash criterion.
    rango(2, 1, 6, 'N');
    rango(2, 15, 24, 'N');
    rango(2, 29, 38, 'N');
    rango(2, 42, 45, 'N');
    rango(2, kCaja390Base4.numero, kCaja390Base21.numero + 1, 'N');
    // Pages 3 to 7, every box.
    rango(3, 1, 90, 'N');
    rango(4, 1, 84, 'N');
    for (int hoja : {5, 6})
        for (int b = 1; b <= 87; ++b)
            r << CasillaImportada390{hoja, b, b == 2 || b == 25 ? 'A' : 'N'};
    rango(7, 1, kVolumenCaja390.numero, 'N');
    return r;
}

class Libro390 : public Libro303 {
protected:
    // A VAT activity of the taxpayer.
    void Actividad(const char* tipo, const char* regimen, const char* epigrafe,
                   const char* descripcion, QList<std::pair<QString, QVariant>> otros = {}) {
        otros << std::pair{QStringLiteral("TipoActividad"), QString::fromLatin1(tipo)}
              << std::pair{QStringLiteral("Regimen"), QString::fromLatin1(regimen)}
              << std::pair{QStringLiteral("Epigrafe"), QString::fromLatin1(epigrafe)}
              << std::pair{QStringLiteral("Descripcion"), QString::fromUtf8(descripcion)};
        ActividadIva(otros);
    }

    // The 303 of a period imported from the entries, recalculated and saved, as in the window.
    void Guardar303(const QString& periodo, bool mensual) {
        Importar(QStringLiteral("303"), periodo, mensual);
        Guardar();
    }

    // The summary of the year gathered from the data file.
    static Resultado390 Calcular(bool mensual = false, bool compensar = true) {
        Declarante390 d;
        d.codigo = kCodigo303;
        d.clave = u'E' + kCodigo303;
        d.mensual = mensual;
        d.compensar = compensar;
        PasoImportacion paso;
        Resultado390 r;
        Calcular390(DbDatos, d, r, paso);
        DentroDelImpreso(r);
        return r;
    }

    // Every box a result writes or marks is one the form gives the import.
    static void DentroDelImpreso(const Resultado390& r) {
        std::set<Casilla390> numeros, textos;
        for (const CasillaImportada390& c : CasillasImportadas390())
            (c.tipo == 'A' ? textos : numeros).insert({c.hoja, c.numero});
        for (const auto& [k, v] : r.numeros)
            EXPECT_TRUE(numeros.contains(k)) << "número en hoja " << k.hoja << ", casilla " << k.numero;
        for (const auto& [k, v] : r.textos)
            EXPECT_TRUE(textos.contains(k)) << "texto en hoja " << k.hoja << ", casilla " << k.numero;
        for (const Casilla390& k : r.fijas)
            EXPECT_TRUE(numeros.contains(k)) << "marca en hoja " << k.hoja << ", casilla " << k.numero;
    }

    // A box of a result: its number, 0 when the result does not write it.
    static double N(const Resultado390& r, int hoja, int casilla) {
        const auto i = r.numeros.find({hoja, casilla});
        return i == r.numeros.end() ? 0 : i->second;
    }
    static QString T(const Resultado390& r, int hoja, int casilla) {
        const auto i = r.textos.find({hoja, casilla});
        return i == r.textos.end() ? QString() : i->second;
    }

    // The import as the form window runs it, into the 390 the build compiled, for a taxpayer who
    // files by quarter (or month) and carries (or has refunded) the last period's amount; with
    // recalcular, the form is then recalculated as the window does after an import.
    void Importar390(bool mensual = false, const char* ivaTrimestre4 = "C",
                     bool recalcular = false) {
        contribuyente = ContribuyentePrueba(mensual);
        contribuyente.poner(QStringLiteral("IvaTrimestre4"), QString::fromLatin1(ivaTrimestre4));
        ImportarImpreso(QStringLiteral("390"), QStringLiteral("A"),
                        {.importar = ImportarDatosResumenes, .recalcular = recalcular});
    }
};
