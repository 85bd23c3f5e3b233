#pragma once

// What the tests of the master-data listings share: the books' installation and taxpayer, more
// taxpayers with their names, clients and suppliers with their volumes, and capital goods.

#include "libro_prueba_listados.h"

class MaestrosListados : public LibroListados {
protected:
    // A taxpayer; apl1 0 is one of another program of the family. A null part of the name is
    // given as nullptr.
    void Contribuyente(const char* codigo, const char* apellido1, const char* apellido2,
                       const char* nombre, int apl1 = 1) {
        const auto texto = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, "
                                         "Nombre, Apl1) VALUES (?, ?, ?, ?, ?)"),
                          {QString::fromUtf8(codigo), texto(apellido1), texto(apellido2),
                           texto(nombre), apl1});
        RsContribuyentes.requery();
    }

    // A client or supplier of the books' taxpayer with the amounts named ("VolumenVentas",
    // "3.005,06").
    void CliPro(const char* nif, const char* nombre,
                std::initializer_list<std::pair<const char*, const char*>> importes) {
        QStringList columnas{QStringLiteral("Codigo"), QStringLiteral("Nif"), QStringLiteral("Nombre")};
        QVariantList valores{kCodigoLibro, QString::fromUtf8(nif), QString::fromUtf8(nombre)};
        for (const auto& [columna, importe] : importes) {
            columnas << QString::fromLatin1(columna);
            valores << QVariant::fromValue(Euros(importe));
        }
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (%1) VALUES (%2)")
                            .arg(columnas.join(u','), QStringList(columnas.size(), "?").join(u',')),
                        valores);
    }

    void Bien(const char* numero, const char* descripcion, const char* compra, const char* anual,
              const char* antes) {
        DbDatos.execute(QStringLiteral("INSERT INTO [Bienes Inversion] (Codigo, NumeroAnotacion, "
                                       "Descripcion, ValorCompra, AmortizacionAnual, "
                                       "AmortizacionAntes) VALUES (?, ?, ?, ?, ?, ?)"),
                        {kCodigoLibro, QString::fromUtf8(numero), QString::fromUtf8(descripcion),
                         QVariant::fromValue(Euros(compra)), QVariant::fromValue(Euros(anual)),
                         antes ? QVariant::fromValue(Euros(antes)) : QVariant()});
    }
};
