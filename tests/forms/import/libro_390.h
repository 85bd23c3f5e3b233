#pragma once

// What the tests of the annual VAT summary share: the book and activities of the 303's tests, the
// year's 303 returns imported and saved as the form window does it, the summary gathered from the
// data file, and a form built in memory with every box the import writes.

#include "forms/engine/impreso_almacenado.h"
#include "forms/import/importar_390.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"

#include <cmath>
#include <limits>

// The boxes of the 390 that the import writes, by page, with their kind: "A" text, "N" number.
struct CasillaImportada390 {
    int hoja;
    int numero;
    char tipo;
};

inline QList<CasillaImportada390> CasillasImportadas390() {
    QList<CasillaImportada390> r;
    // Page 1: seven activities (description, code, epigraph), the natural-person representative,
    // the three questions of section 1 and three company representatives.
    for (int s = 18; s < 37; s += 3)
        r << CasillaImportada390{1, s + 1, 'A'} << CasillaImportada390{1, s + 2, 'N'}
          << CasillaImportada390{1, s + 3, 'A'};
    for (int b = 40; b <= 51; ++b)
        r << CasillaImportada390{1, b, 'A'};
    for (int b = 53; b <= 57; ++b)
        r << CasillaImportada390{1, b, 'A'};
    for (int s : {59, 66, 73})
        r << CasillaImportada390{1, s, 'A'} << CasillaImportada390{1, s + 2, 'A'}
          << CasillaImportada390{1, s + 3, 'N'} << CasillaImportada390{1, s + 4, 'N'}
          << CasillaImportada390{1, s + 5, 'N'} << CasillaImportada390{1, s + 6, 'A'};
    for (int b = 1; b <= 95; ++b)
        r << CasillaImportada390{2, b, 'N'};
    for (int b = 100; b <= 105; ++b)
        r << CasillaImportada390{2, b, 'N'};
    for (int b = 1; b <= 90; ++b)
        r << CasillaImportada390{3, b, 'N'};
    for (int b = 1; b <= 84; ++b)
        r << CasillaImportada390{4, b, 'N'};
    for (int hoja : {5, 6})
        for (int b = 1; b <= 87; ++b)
            r << CasillaImportada390{hoja, b, b == 2 || b == 25 ? 'A' : 'N'};
    for (int b = 1; b <= 38; ++b)
        r << CasillaImportada390{7, b, 'N'};
    return r;
}

// A form of seven pages holding exactly those boxes, in that order.
inline void MontarImpreso390(ImpresoCargado& impreso) {
    impreso.Reiniciar();
    QMap<int, int> slots;
    for (const CasillaImportada390& c : CasillasImportadas390()) {
        CampoImpreso datos;
        datos.TipoCampo = QChar::fromLatin1(c.tipo);
        datos.NumCar = 17;
        datos.Accesible = true;
        impreso.PonerCampo(c.hoja, slots[c.hoja]++, c.numero, datos);
    }
    impreso.TerminarCarga();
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
        ImpresoAlmacenado almacen(Espacio(), DbDatos, DbLegal);
        ASSERT_TRUE(almacen.AbrirFicheros());
        ASSERT_TRUE(almacen.OpAceptar(impreso));
        almacen.CerrarFicheros();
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
        return r;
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

    // The import as the form window runs it, into the form built in memory, for a taxpayer who
    // files by quarter (or month) and carries (or has refunded) the last period's amount.
    void Importar390(bool mensual = false, const char* ivaTrimestre4 = "C") {
        contribuyente = ContribuyentePrueba(mensual);
        contribuyente.poner(QStringLiteral("IvaTrimestre4"), QString::fromLatin1(ivaTrimestre4));
        impreso = ImpresoCargado();
        MontarImpreso390(impreso);
        impreso.contexto.modelo = QStringLiteral("390");
        impreso.contexto.periodo = QStringLiteral("A");
        impreso.contexto.codigo = kCodigo303;
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = QStringLiteral("A");
        datos.codigoModelo = QStringLiteral("390");
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = kCodigo303;
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate(2017, 1, 20);
        ImportarDatosResumenes(datos, fuente);
    }
};
