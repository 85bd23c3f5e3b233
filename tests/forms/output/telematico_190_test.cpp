// Model 190 written from the form by the output dialog: the same records as the import's direct
// file, and a year of withholdings that agrees with the four quarterly 111s.

#include "apoyo/apoyo.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_190.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/output/salida_informativa.h"
#include "forms/import/paso_importacion.h"
#include "forms/output/borrador.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/telematico_informativo.h"

#include <QDir>
#include <QFile>

namespace telematico_190 {
namespace {

// The declarant's and a perceptor's fields by the agency's nearest (2017) design.
QMap<int, QString> Campos(const QString& registro, const char* diseno) {
    EXPECT_EQ(registro.size(), 500);
    QMap<int, QString> r;
    for (const CampoOficial& c : LeerRegistroOficial(QString::fromLatin1(diseno)))
        r[c.pos] = registro.mid(c.pos - 1, c.len);
    return r;
}

class Salida190 : public SalidaInformativa {
protected:
    // An expense entry with a withholding, as the 111 reads it.
    void Apunte(const QDate& fecha, const char* clase, const char* nif, double base, double retencion) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                                       "NifClienteProveedor, BaseImponible1, Retencion, Concepto) VALUES "
                                       "(?, 'G', 'G', ?, ?, ?, ?, ?, 'NOMINA')"),
                        {kCodigo303, fecha, QString::fromLatin1(clase), QString::fromLatin1(nif), Dinero(base),
                         Dinero(retencion)});
    }

    void Perceptor(const char* nif, const char* nombre, const QList<std::pair<const char*, QVariant>>& campos) {
        QList<std::pair<QString, QVariant>> c{{QStringLiteral("Nif"), QString::fromUtf8(nif)},
                                              {QStringLiteral("Nombre"), QString::fromUtf8(nombre)},
                                              {QStringLiteral("CodigoPostal"), QStringLiteral("42002")}};
        for (const auto& [n, v] : campos) c.append({QString::fromUtf8(n), v});
        Fila(QStringLiteral("Perceptores190"), c);
    }

    void Importar190() {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975123456"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Núria Puig"));
        ImportarImpreso(QStringLiteral("190"), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    }

    // The file the import itself would write for the same perceptors.
    QStringList FicheroDirecto() {
        PasoImportacion paso;
        const Perceptores190 p = Recoger190(DbDatos, kCodigo303, paso);
        return ConstruirFichero190(Declarante190De(contribuyente), p.perceptores).registros;
    }

};

// The year's payrolls and professional invoices, quarter by quarter, and the payees typed in the
// payee window to match them:
//   11111111H employee (key A): 2.000,00 a quarter, 300,00 withheld -> 8.000,00 and 1.200,00;
//   22222222J employee (key A): 1.500,00 in Q1 and Q3, 150,00 each -> 3.000,00 and 300,00;
//   33333333P employee (key A, accrued 2015) refunds 1.500,50 in Q4 -> -1.500,50;
//   B12345674 professional at 15 % (G 01, art. 95.1 RIRPF): 1.000,00 in Q1 and Q2 -> 2.000,00, 300,00;
//   44444444A professional starting out at 7 % (G 03): 800,00 in Q3 and Q4 -> 1.600,00, 112,00.
// The declarant's totals are the four 111s' [02] + [08] (13.099,50) and [03] + [09] (1.912,00).
TEST_F(Salida190, ElAnoCuadraConLosCuatro111) {
    for (int t = 0; t < 4; ++t) Apunte(QDate(2016, 3 * t + 1, 28), "E", "11111111H", 2000, 300);
    Apunte(QDate(2016, 2, 28), "E", "22222222J", 1500, 150);
    Apunte(QDate(2016, 8, 28), "E", "22222222J", 1500, 150);
    Apunte(QDate(2016, 11, 10), "E", "33333333P", -1500.50, 0);
    Apunte(QDate(2016, 1, 15), "F", "B12345674", 1000, 150);
    Apunte(QDate(2016, 5, 15), "F", "B12345674", 1000, 150);
    Apunte(QDate(2016, 7, 15), "F", "44444444A", 800, 56);
    Apunte(QDate(2016, 12, 15), "F", "44444444A", 800, 56);
    double percepciones = 0, retenciones = 0;
    for (const char* trimestre : {"1", "2", "3", "4"}) {
        Importar(QStringLiteral("110"), QString::fromLatin1(trimestre), false);
        percepciones += Casilla(1, 2) + Casilla(1, 8);
        retenciones += Casilla(1, 3) + Casilla(1, 9);
    }
    EXPECT_DOUBLE_EQ(percepciones, 13099.50);
    EXPECT_DOUBLE_EQ(retenciones, 1912);

    const auto a = [](double percepcion, double retencion) {
        return QList<std::pair<const char*, QVariant>>{{"ClavePercepcion", QStringLiteral("A")},
                                                       {"Percepcion", Dinero(percepcion)},
                                                       {"Retencion", Dinero(retencion)}};
    };
    Perceptor("11111111H", "EMPLEADA UNO", a(8000, 1200));
    Perceptor("22222222J", "EMPLEADO DOS", a(3000, 300));
    auto reintegro = a(-1500.50, 0);
    reintegro.append({"EjercicioDevengo", 2015});
    Perceptor("33333333P", "EMPLEADO TRES", reintegro);
    Perceptor("B12345674", "ASESORES SL", {{"ClavePercepcion", QStringLiteral("G")}, {"SubClave", QStringLiteral("01")},
                                           {"Percepcion", Dinero(2000)}, {"Retencion", Dinero(300)}});
    Perceptor("44444444A", "NOVEL", {{"ClavePercepcion", QStringLiteral("G")}, {"SubClave", QStringLiteral("03")},
                                     {"Percepcion", Dinero(1600)}, {"Retencion", Dinero(112)}});
    Importar190();
    const RegistrosInformativos r = Construir190Impreso(Entorno());
    ASSERT_TRUE(r.errores.isEmpty()) << r.errores.join(u'\n').toStdString();
    ASSERT_EQ(r.registros.size(), 6);
    // One record builder: the form's file is the direct file, byte for byte.
    EXPECT_EQ(r.registros, FicheroDirecto());

    const QMap<int, QString> d = Campos(r.registros[0], "190_2017_type1.csv");
    EXPECT_EQ(d[136], QStringLiteral("000000005"));
    const QString total = QString::number(qRound64(percepciones * 100)).rightJustified(15, u'0');
    EXPECT_EQ(d[145], u' ' + total);
    EXPECT_EQ(d[161], QString::number(qRound64(retenciones * 100)).rightJustified(15, u'0'));
    const QMap<int, QString> tres = Campos(r.registros[3], "190_2017_type2.csv");
    EXPECT_EQ(tres[18], QStringLiteral("33333333P"));
    EXPECT_EQ(r.registros[3].mid(80, 14), QStringLiteral("N0000000150050"));
    EXPECT_EQ(tres[148], QStringLiteral("2015"));
    const QMap<int, QString> novel = Campos(r.registros[5], "190_2017_type2.csv");
    EXPECT_EQ(novel[78] + novel[79], QStringLiteral("G03"));
    EXPECT_EQ(r.registros[5].mid(80, 27), QStringLiteral(" 00000001600000000000011200"));
}

// Through the writer to the destination, its path as typed (mixed case): one line per record, the
// slots of a sheet whose middle slot was emptied by hand skipped without stopping the third.
TEST_F(Salida190, HuecoVacioNoDetieneLaHoja) {
    for (const char* nif : {"11111111H", "22222222J", "33333333P"})
        Perceptor(nif, nif, {{"ClavePercepcion", QStringLiteral("A")}, {"Percepcion", Dinero(100)}});
    Importar190();
    // Every box of the middle slot emptied.
    CasillasImportacion c(impreso);
    for (int n = PrimeraCasilla190(1); n < PrimeraCasilla190(2); ++n)
        if (c.existe(1, n)) {
            impreso.campo(1, n).ValorAlfa.clear();
            impreso.campo(1, n).ValorNume = 0;
        }
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información")});
    PeticionTelematica p = Peticion(QStringLiteral("190"), QStringLiteral("A"), QStringLiteral("00001.190"),
                                    QStringLiteral("Destino Mixto/"));
    EntornoTelematico e = Entorno();
    EXPECT_TRUE(PDFImprime32(p, e).terminado);
    QFile f(dir.ruta(QStringLiteral("Destino Mixto/00001.190")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[1].mid(17, 9), QByteArray("11111111H"));
    EXPECT_EQ(lineas[2].mid(17, 9), QByteArray("33333333P"));
    EXPECT_EQ(lineas[0].mid(135, 9), QByteArray("000000002"));
    // The draft of all sheets leaves out those without a perceptor in the first slot.
    EXPECT_EQ(HojasBorrador(impreso, QStringLiteral("190"), true, 1), (QList<int>{1, 35}));
}

} // namespace
} // namespace telematico_190
