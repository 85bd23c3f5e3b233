#pragma once

// What the instalment tests (130 and 131) share: the import fixture's installation and taxpayer,
// activities written straight into the data file and the import as the form window calls it (for
// the taxpayer or for a partner).

#include "forms/import/libro_303.h"

// Whose form it is: the taxpayer's ("E") or a partner's ("S") with his share, and the
// habitual-residence flag.
struct Titular {
    const char* prefijo = "E";
    double participacion = 100;
    const char* pagoHipoteca = "No";
};

class LibroPagos : public Libro303 {
protected:
    LibroPagos() : socioRegistro(ContribuyentePrueba(false)) {
        socioRegistro.poner(QStringLiteral("Nif"), kNifSocio);
    }

    // Loads the model for the quarter, imports it and recalculates it, as the window does.
    void ImportarPago(const QString& modelo, int trimestre, const Titular& titular = Titular()) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Poblacion"), QStringLiteral("SORIA"));
        const bool socio = QString::fromLatin1(titular.prefijo) == u"S";
        ImportarImpreso(
            modelo, QString::number(trimestre),
            {.hoy = QDate(2016, 4, 12),
             .prefijo = QString::fromLatin1(titular.prefijo),
             .codigo = socio ? kNifSocio : kCodigo303,
             .socio = socio ? &socioRegistro : nullptr,
             .participacion = Importe::desdeDouble(titular.participacion).value_or(Importe()),
             .pagoHipoteca = QString::fromUtf8(titular.pagoHipoteca)});
        pagoHipoteca = importacion.pagoHipoteca;
    }

    inline static const QString kNifSocio = QStringLiteral("11111111H");
    RegistroMapa socioRegistro;
    QString pagoHipoteca;
};
