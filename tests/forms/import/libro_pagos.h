#pragma once

// What the instalment tests (130 and 131) share: the import fixture's installation and taxpayer,
// activities written straight into the data file, the import as the form window calls it (for
// the taxpayer or for a partner), and the form saved as the window saves it.

#include "forms/engine/impreso_almacenado.h"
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

    // A row of an activity table of the taxpayer: its columns by name.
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

    // Loads the model for the quarter, imports it and recalculates it, as the window does.
    void ImportarPago(const QString& modelo, int trimestre, const Titular& titular = Titular()) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Poblacion"), QStringLiteral("SORIA"));
        impreso = ImpresoCargado();
        const QString periodo = QString::number(trimestre);
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, periodo, contribuyente));
        const bool socio = QString::fromLatin1(titular.prefijo) == u"S";
        impreso.contexto.prefijo = QString::fromLatin1(titular.prefijo);
        impreso.contexto.codigo = socio ? kNifSocio : kCodigo303;
        impreso.contexto.socio = socio ? &socioRegistro : nullptr;
        LimpiarParaImportar(impreso);
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = periodo;
        datos.codigoModelo = modelo;
        datos.participacion = Importe::desdeDouble(titular.participacion).value_or(Importe());
        datos.impreso = &impreso;
        datos.prefijo = impreso.contexto.prefijo;
        datos.identificador = impreso.contexto.codigo;
        datos.pagoHipoteca = QString::fromUtf8(titular.pagoHipoteca);
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.socio = socio ? &socioRegistro : nullptr;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate(2016, 4, 12);
        ImportarDatosModelo(datos, fuente);
        pagoHipoteca = datos.pagoHipoteca;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    }

    // The loaded form saved as the form window saves it.
    void Guardar() {
        ImpresoAlmacenado almacen(Espacio(), DbDatos, DbLegal);
        ASSERT_TRUE(almacen.AbrirFicheros());
        ASSERT_TRUE(almacen.OpAceptar(impreso));
        almacen.CerrarFicheros();
    }

    inline static const QString kNifSocio = QStringLiteral("11111111H");
    RegistroMapa socioRegistro;
    QString pagoHipoteca;
};
