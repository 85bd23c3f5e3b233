#include "entries/acumulacion.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/import/libro_pagos.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/autoliquidacion.h"
#include "forms/output/lector_diseno.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// From the books to the file: a partner's 130, his share of the entity's activity imported and
// written as the agency's file, read back against the agency's design of the page.

// Named apart: the test files of this folder share one unit.
namespace libro_a_fichero_130 {

[[maybe_unused]] const auto* const kEspacio =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// A partner at 50 % of an activity with 80.000 of income and 20.000 of expenses in the first
// quarter, 5 % hard to justify and 20.000 of yield the year before (RIRPF, 2016 text):
//   [01] 40.000 and [02] 10.000 plus 5 % of 30.000, 1.500, capped at his half of 2.000: 11.000
//   (arts. 112 and 30.2.4.ª); [03] 29.000; [04] 20 % of it, 5.800 (art. 110.1 a); no minoration
//   above 12.000 of last year's yield ([13] 0, art. 110.3 c); [07] = [12] = [14] = [17] = [19]
//   5.800.
struct Esperada {
    const char* oficial;
    int numero; // box of the program's page 1
    double valor;
};
// The partner's half: income 40.000, expenses 10.000 plus 5 % of the 30.000 yield (1.500, within
// his own 2.000), 20 % of the 28.500 left.
const Esperada kEsperadas[] = {
    {"01", 1, 40000}, {"02", 2, 11500}, {"03", 3, 28500}, {"04", 4, 5700}, {"05", 5, 0},
    {"06", 6, 0},     {"07", 7, 5700},  {"12", 12, 5700}, {"13", 35, 0},   {"14", 31, 5700},
    {"15", 32, 0},    {"16", 36, 0},    {"17", 33, 5700}, {"19", 15, 5700},
};

class LibroAFichero130 : public LibroPagos {
protected:
    // The telematic file of the loaded form, as the output dialog's "Aceptar" writes it for the
    // partner's form.
    QString Grabar() {
        contribuyente.poner(QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No"));
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.socio = &socioRegistro;
        e.codigo = kCodigo303;
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        e.hoy = QDate(2016, 4, 12);
        QDir().mkpath(e.carpetaTrabajo);
        QDir().mkpath(dir.ruta(QStringLiteral("destino/")));
        PeticionTelematica p;
        p.modelo = QStringLiteral("130");
        p.periodo = QStringLiteral("1");
        p.fichero = QStringLiteral("socio.130");
        p.directorio = dir.ruta(QStringLiteral("destino/"));
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar,
                        QStringLiteral("El proceso de grabación ha terminado."));
        EXPECT_TRUE(PDFImprimeAutoliquidacion(p, e).terminado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        QFile f(p.directorio + p.fichero);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    DirectorioPrueba dir;
};

TEST_F(LibroAFichero130, ParteDeUnSocioEnElFichero) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Actividades Directas"),
         {{QStringLiteral("CoeficienteGastos"), Dinero(5)},
          {QStringLiteral("IngresoTrimestre1"), Dinero(80000)},
          {QStringLiteral("GastosTrimestre1"), Dinero(20000)},
          {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    ImportarPago(QStringLiteral("130"), 1, {.prefijo = "S", .participacion = 50});
    for (const Esperada& c : kEsperadas)
        EXPECT_DOUBLE_EQ(Casilla(1, c.numero), c.valor) << "[" << c.oficial << "]";
    const QString texto = Grabar();
    ASSERT_FALSE(texto.isEmpty());

    // Every official box of the partner's share at its position, with its sign and decimals.
    const QList<CampoOficial> campos = LeerRegistroOficial(QStringLiteral("130_page01.csv"));
    const QString registro = texto.mid(328, LongitudRegistro(campos));
    ASSERT_TRUE(registro.startsWith(QStringLiteral("<T13001000>"))) << registro.left(20).toStdString();
    int leidas = 0;
    for (const CampoOficial& campo : campos) {
        SCOPED_TRACE(QString(QString::number(campo.pos) + u' ' + campo.descripcion).toStdString());
        if (campo.descripcion.endsWith(u"NIF")) {
            EXPECT_EQ(registro.mid(campo.pos - 1, campo.len).trimmed(), kNifSocio);
            continue;
        }
        for (const Esperada& c : kEsperadas) {
            if (campo.casilla != QString::fromLatin1(c.oficial)) continue;
            EXPECT_EQ(registro.mid(campo.pos - 1, campo.len),
                      ImporteOficial(c.valor, campo.len,
                                     std::max(DecimalesOficiales(campo.contenido), 0)));
            ++leidas;
        }
    }
    EXPECT_EQ(leidas, std::ssize(kEsperadas));
}

// A quarter in which a machine of 6.000 is bought at home ("I"), from another member state ("C")
// or imported ("G"): in direct estimation the purchase of a capital good is no expense of the
// quarter (only its depreciation is), even with its income-tax line marked. The books accumulated
// into the activity give the 130's [02] of the ordinary expense alone.
TEST_F(LibroAFichero130, MaquinaCompradaNoEsGastoDelTrimestre) {
    SinErrores sinErrores;
    Fila(QStringLiteral("Actividades Directas"),
         {{QStringLiteral("TipoActividad"), QStringLiteral("E")},
          {QStringLiteral("Regimen"), QStringLiteral("N")},
          {QStringLiteral("NetoAnterior"), Dinero(20000)}});
    qint64 actividad = 0;
    DbDatos.recorrerFilas(QStringLiteral("SELECT Max(Contador) FROM [Actividades Directas]"), {},
                          [&](const QVector<QVariant>& f) {
                              actividad = f[0].toLongLong();
                              return false;
                          });
    const auto apunte = [&](const char* tipo, const char* clase, double base) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, TipoIG, "
                                       "RegimenIva, Fecha, ClaseMov, BaseImponible1, ImporteFactura, "
                                       "IRPF1, IRPF2, IRPF3) VALUES (?, 'D', ?, ?, 'G', ?, ?, ?, ?, 'Sí', "
                                       "'No', 'No')"),
                        {kCodigo303, actividad, QString::fromLatin1(tipo), QDate(2016, 2, 10),
                         QString::fromLatin1(clase), Dinero(base), Dinero(base * 1.21)});
    };
    apunte("I", "+", 10000);
    apunte("G", "+", 1000);
    PeticionAcumulacion p;
    p.codigo = kCodigo303;
    p.tipoActividad = QStringLiteral("D");
    p.numeroActividad = actividad;
    p.elegirIva = [](const QList<ActividadIvaElegible>& a) { return a.last().contador; };
    p.generarContrapartidas = [] { return false; };
    for (const char* clase : {"I", "C", "G"}) {
        SCOPED_TRACE(clase);
        DbDatos.execute(
            QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ? AND ClaseMov <> '+'"),
            {kCodigo303});
        apunte("G", clase, 6000); // the machine
        const TotalesActividad t = AcumularMovimientos(DbDatos, p);
        EXPECT_EQ(t.gastos[0], *Importe::desdeTexto(QStringLiteral("1000")));
        ImportarPago(QStringLiteral("130"), 1);
        EXPECT_DOUBLE_EQ(Casilla(1, 1), 10000);
        EXPECT_DOUBLE_EQ(Casilla(1, 2), 1000);
        EXPECT_DOUBLE_EQ(Casilla(1, 3), 9000);
        EXPECT_DOUBLE_EQ(Casilla(1, 4), 1800);
    }
}

} // namespace libro_a_fichero_130
