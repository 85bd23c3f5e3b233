#pragma once

// A stored model 190 written straight into the data file, box by box as its form saves it, for
// the certificates that read it: payee slots at boxes 4, 48 and 92 of sheets 1 to 34 and the
// signer's name in box 26 of the summary sheet 35.

#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"

// One payee slot: what the 190's form holds of him.
struct Ranura190 {
    const char* nif = "";
    const char* nombre = "";
    const char* clave = "A";
    int subclave = 0;
    double percepcion = 0, retencion = 0;
    int ejercicio = 0; // accrual year of arrears; 0 for this year's
    double valoracion = 0, efectuado = 0, repercutido = 0;
    double reducciones = 0, gastos = 0;
};

class Libro190 : public Libro303 {
protected:
    // A box of the stored 190.
    void Casilla190(int hoja, int casilla, const QVariant& numero, const QString& texto = {}) {
        DbDatos.execute(
            QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, IndexCampo, "
                           "TipoCampo, ValorNume, ValorAlfa) VALUES (?, '190E', 'A', ?, ?, ?, "
                           "?, ?)"),
            {QString(u'E' + kCodigo303), hoja, casilla,
             texto.isNull() ? QStringLiteral("N") : QStringLiteral("A"), numero,
             texto.isNull() ? QStringLiteral("") : texto});
    }

    // Slot k (0 to 2) of a sheet, every box the form saves of it.
    void Perceptor190(int hoja, int k, const Ranura190& r) {
        const int b = 44 * k + 4;
        Casilla190(hoja, b + 0, 0, QString::fromUtf8(r.nif));
        Casilla190(hoja, b + 2, 0, QString::fromUtf8(r.nombre));
        Casilla190(hoja, b + 4, 0, QString::fromUtf8(r.clave));
        Casilla190(hoja, b + 5, r.subclave);
        Casilla190(hoja, b + 6, r.percepcion);
        Casilla190(hoja, b + 7, r.retencion);
        Casilla190(hoja, b + 8, r.ejercicio);
        Casilla190(hoja, b + 9, r.valoracion);
        Casilla190(hoja, b + 10, r.efectuado);
        Casilla190(hoja, b + 11, r.repercutido);
        Casilla190(hoja, b + 20, r.reducciones);
        Casilla190(hoja, b + 21, r.gastos);
    }

    // The slots in order, three a sheet, as the 190's import lays them out.
    void Perceptores190(const QList<Ranura190>& ranuras) {
        for (int i = 0; i < ranuras.size(); ++i)
            Perceptor190(i / 3 + 1, i % 3, ranuras[i]);
    }

    void Declarante190(const char* nombre) {
        Casilla190(35, 26, 0, QString::fromUtf8(nombre));
    }

    // The certificate as the form window imports it, on the day given.
    void ImportarCertificado(const char* modelo, const QDate& hoy = QDate(2017, 2, 3)) {
        contribuyente = ContribuyentePrueba(false);
        ImportarImpreso(QString::fromLatin1(modelo), QStringLiteral("A"),
                        {.importar = ImportarDatosResumenes, .hoy = hoy});
    }
};
