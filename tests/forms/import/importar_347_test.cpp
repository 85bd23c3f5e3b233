// Model 347 from the taxpayer's clients and suppliers: the parties declared and their records,
// the Order's own example, the form filled through the frame of the summaries, the direct files
// of a declaration too large for the form, and every record read back against the 2016 design
// (Orden HAP/1732/2014, Annex II; tests/fixtures/forms/aeat/347_*.csv).

#include "core/rutinas_gen.h"
#include "forms/engine/registro_datos.h"
#include "forms/import/importar_347.h"
#include "platform/text/listas_diseno.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"
#include "forms/output/lector_diseno.h"
#include "platform/text/cp1252.h"
#include "platform/text/texto_telematico.h"

#include <QDir>
#include <QFile>

namespace importar_347 {
namespace {

Importe Euros(const char* texto) { return *Importe::desdeTexto(QString::fromLatin1(texto)); }

// A record read back by the design's fields, every field checked.
QMap<int, QString> LeerRegistro(const QString& registro, const char* diseno) {
    return LeerRegistroComprobado(registro, QString::fromLatin1(diseno), kLongitudRegistro347);
}

// A client or supplier with its totals of the year, as the accumulation leaves them.
class Libro347 : public Libro303 {
protected:
    qint64 Parte(const char* nif, const char* nombre, const QList<std::pair<const char*, QVariant>>& campos,
                 const char* codigoPostal = "28001") {
        QStringList columnas{QStringLiteral("Codigo"), QStringLiteral("Nif"), QStringLiteral("Nombre"),
                             QStringLiteral("CodigoPostal"), QStringLiteral("Baja")};
        QVariantList v{kCodigo303, QString::fromLatin1(nif), QString::fromUtf8(nombre),
                       QString::fromLatin1(codigoPostal), QStringLiteral("Sí")};
        for (const auto& [c, valor] : campos) {
            columnas << QString::fromLatin1(c);
            v << valor;
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (") + columnas.join(u", ") +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + u')',
                        v);
        long ultimo = 0;
        DbDatos.recorrerFilas(QStringLiteral("SELECT MAX(Contador) FROM ClientesProveedores"), {},
                              [&](const QVector<QVariant>& f) {
                                  ultimo = f[0].toLongLong();
                                  return false;
                              });
        return ultimo;
    }

    // An entry of the party under the cash criterion (key "Z"), declared in the 347: it names the
    // party's record and NIF, as the entry window writes them.
    void Caja(qint64 parte, const char* tipo, const char* clase, const QDate& factura, double importe,
              double cobrado, const QDate& cobro) {
        QString nif;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Nif FROM ClientesProveedores WHERE Contador = ?"),
                              {parte}, [&](const QVector<QVariant>& f) {
                                  nif = f[0].toString();
                                  return false;
                              });
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, ClaseMov, Fecha, "
                                       "FechaFactura, ContadorClienteProveedor, NifClienteProveedor, "
                                       "ImporteFactura, Retencion, C3471, ClaveCriterioCaja, "
                                       "ImporteCriterioCaja, FechaCobroCriterioCaja) VALUES (?, ?, ?, "
                                       "?, ?, ?, ?, ?, 0, ?, 'Z', ?, ?)"),
                        {kCodigo303, QString::fromLatin1(tipo), QString::fromLatin1(clase), factura,
                         factura, parte, nif, Dinero(importe), QStringLiteral("Sí"), Dinero(cobrado),
                         cobro.isValid() ? QVariant(cobro) : QVariant()});
    }

    Declaracion347 Recoger() {
        PasoImportacion paso;
        return Recoger347(DbDatos, kCodigo303, paso);
    }

    // The form of the year imported through the frame, as the window does.
    void Importar347() {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral(" 915550000 "));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Pablo Rodríguez"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("347"), QStringLiteral("A"), contribuyente));
        impreso.contexto.codigo = kCodigo303;
        LimpiarParaImportar(impreso);
        ImportacionImpreso datos;
        datos.codigoContribuyente = kCodigo303;
        datos.periodo = QStringLiteral("A");
        datos.codigoModelo = QStringLiteral("347");
        datos.impreso = &impreso;
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente;
        fuente.hoy = QDate(2017, 3, 5);
        ImportarDatosResumenes(datos, fuente);
    }
};

const Declarante347 kDeclarante{QStringLiteral("00000000A"), QStringLiteral("RODRÍGUEZ PABLO"),
                                QStringLiteral("915550000"), QStringLiteral("Pablo Rodríguez"), QChar(),
                                QChar(), QString()};

// Amounts: rounded once to the cent, the sign apart, 13 whole digits and 2 decimals.
TEST(Registros347, Importes) {
    struct Caso {
        const char* importe;
        bool signo;
        const char* texto;
    };
    const Caso casos[] = {
        {"-1234.5", true, "N000000000123450"}, // the Part's own case
        {"1234.5", true, " 000000000123450"},
        {"0", true, " 000000000000000"},
        {"1234.565", true, " 000000000123457"}, // half away from zero, once
        {"-0.004", true, " 000000000000000"},   // rounds to no cent: no sign
        {"6000.01", false, "000000000600001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importe);
        EXPECT_EQ(Importe347(Euros(c.importe), c.signo), QString::fromLatin1(c.texto));
    }
    EXPECT_EQ(Provincia347(QStringLiteral("28001")), QStringLiteral("28"));
    EXPECT_EQ(Provincia347(QStringLiteral("99123")), QStringLiteral("99")); // not "23"
    EXPECT_EQ(Provincia347(QStringLiteral("99")), QStringLiteral("99"));
    EXPECT_EQ(Provincia347(QString()), QStringLiteral("00"));
}

// The declarant's totals are the sums of the amounts as written: three amounts of a third of a
// cent more than a cent each add 0,03, not the rounded 0,04 of their exact sum.
TEST(Registros347, TotalesDeLoEscrito) {
    QList<Declarado347> d(3);
    for (Declarado347& x : d) {
        x.nif = QStringLiteral("12345678Z");
        x.clave = u'B';
        x.importe = Euros("0.0133");
    }
    const QMap<int, QString> r = LeerRegistro(RegistroDeclarante347(kDeclarante, d, {}), "347_type1.csv");
    EXPECT_EQ(r[136], QStringLiteral("000000003"));
    EXPECT_EQ(r[145], QStringLiteral(" 000000000000003"));
    EXPECT_EQ(r[1], QStringLiteral("1"));
    EXPECT_EQ(r[2], QStringLiteral("347"));
    EXPECT_EQ(r[5], QStringLiteral("2016"));
    EXPECT_EQ(r[58], QStringLiteral("T"));
    EXPECT_EQ(r[18], QStringLiteral("RODRIGUEZ PABLO").leftJustified(40));
    EXPECT_EQ(r[59], QStringLiteral("915550000") + QStringLiteral("PABLO RODRIGUEZ").leftJustified(40));
}

// The numeric fields a typed box or a card fills: the declarant's telephone and earlier
// declaration written as their digits, or the file refused naming the field and the value (a
// negative box pasted into the declaration's number writes a minus among its digits); a cash
// amount, which the design takes without sign, refused when negative.
TEST(Registros347, CamposNumericosSinSignoNiLetras) {
    struct Caso {
        const char* telefono;
        const char* anterior; // of a complementary declaration
        const char* metalico;
        const char* error;    // nullptr: written
    };
    const Caso casos[] = {
        {"93-123 45 67", "347.000.000.0005", "7000", nullptr},
        {"93123456X", "3470000000005", "0", "El teléfono del declarante, «93123456X», tiene "
                                            "caracteres que no son cifras."},
        {"931234567", "34700000000-5", "0", "El número de la declaración anterior, «34700000000-5», no "
                                            "es un número: el campo admite sólo cifras, 13 como máximo."},
        {"931234567", "3470000000005", "-7000", "El declarado 12345678Z GIL EVA tiene un importe "
                                                "percibido en metálico negativo, y el fichero lo admite "
                                                "sólo sin signo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.telefono) + " " + c.anterior + " " + c.metalico);
        Declarante347 declarante = kDeclarante;
        declarante.telefono = QString::fromLatin1(c.telefono);
        declarante.complementaria = u'C';
        declarante.declaracionAnterior = QString::fromLatin1(c.anterior);
        Declarado347 d;
        d.nif = QStringLiteral("12345678Z");
        d.nombre = QStringLiteral("GIL EVA");
        d.codigoPostal = QStringLiteral("08001");
        d.clave = u'B';
        d.importe = Euros("9000");
        d.metalico = Euros(c.metalico);
        const QStringList errores = Errores347(declarante, {d}, {});
        if (c.error) {
            EXPECT_EQ(errores, QStringList{QString::fromUtf8(c.error)});
            continue;
        }
        ASSERT_TRUE(errores.isEmpty()) << errores.join(u'\n').toStdString();
        const QStringList f = Fichero347(declarante, {d}, {});
        const QMap<int, QString> r = LeerRegistro(f[0], "347_type1.csv");
        EXPECT_EQ(r[59].left(9), QStringLiteral("931234567"));
        EXPECT_EQ(r[123], QStringLiteral("3470000000005"));
        EXPECT_EQ(LeerRegistro(f[1], "347_type2_declarado.csv")[101], QStringLiteral("000000000700000"));
    }
}

// The one cleaning of texts: capitals without accents, Ñ and Ç kept, written as Latin-1. A
// person, declared or tenant, is named as the design asks, without the card's comma; an entity
// keeps its corporate form.
TEST(Registros347, TextoLimpio) {
    const struct {
        const char* nif;
        const char* nombre;
    } casos[] = {{"B1234567", "PEÑAS ÇIVIT, OSCAR MULLER"}, {"12345678Z", "PEÑAS ÇIVIT OSCAR MULLER"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nif);
        Declarado347 d;
        d.nif = QString::fromLatin1(c.nif);
        d.nombre = QStringLiteral("Peñas  Çivit, Óscar Müller");
        d.clave = u'A';
        const QString r = RegistroDeclarado347(QStringLiteral("00000000A"), d);
        EXPECT_EQ(r.mid(35, 40), QString::fromUtf8(c.nombre).leftJustified(40));
        EXPECT_EQ(r.mid(17, 9), QString::fromLatin1(c.nif).rightJustified(9, u'0'));
        EXPECT_EQ(CodificarCp1252(r.mid(35, 5)), QByteArray("PE\xD1" "AS"));
        Inmueble347 i;
        i.nif = d.nif;
        i.nombre = d.nombre;
        EXPECT_EQ(RegistroInmueble347(QStringLiteral("00000000A"), i).mid(35, 40),
                  QString::fromUtf8(c.nombre).leftJustified(40));
    }
}

// Who is declared, and with what (RGAT art. 33): thresholds on the year's amounts, cash and
// property transfers on the sales record only, rent received as a premises record (rent paid with
// a withholding is the 180's, and the threshold reads only what the 347 declares) and
// a record marked at 100.
TEST_F(Libro347, UmbralesYClaves) {
    struct Esperado {
        char clave;
        bool local;
        const char* importe;
        const char* metalico;
    };
    struct Caso {
        const char* que;
        QList<std::pair<const char*, QVariant>> campos;
        QList<Esperado> registros;
        int inmuebles;
        double retenidoEnAsiento = 0; // a rent entry of the party's that bore this withholding
    };
    const Caso casos[] = {
        {"ventas de 3.005,06: nada", {{"VolumenVentas", Dinero(3005.06)}}, {}, 0},
        {"ventas de 3.005,07: clave B", {{"VolumenVentas", Dinero(3005.07)}}, {{'B', false, "3005.07", "0"}}, 0},
        {"compras de 3.005,06: nada", {{"VolumenCompras", Dinero(3005.06)}}, {}, 0},
        {"compras de 3.005,07: clave A", {{"VolumenCompras", Dinero(3005.07)}}, {{'A', false, "3005.07", "0"}}, 0},
        {"compras y alquiler pagado de 3.005,06 entre los dos: nada",
         {{"VolumenCompras", Dinero(3000)}, {"ArrendadoGastos", Dinero(5.06)}}, {}, 0},
        {"compras y alquiler pagado de 3.005,07 entre los dos: dos A",
         {{"VolumenCompras", Dinero(3000)}, {"ArrendadoGastos", Dinero(5.07)}},
         {{'A', false, "3000", "0"}, {'A', true, "5.07", "0"}}, 0},
        {"metálico de 6.000,00: 0",
         {{"VolumenVentas", Dinero(9000)}, {"ImporteMetalico", Dinero(6000)}},
         {{'B', false, "9000", "0"}}, 0},
        {"metálico de 6.000,01: sólo en la B",
         {{"VolumenVentas", Dinero(9000)}, {"VolumenCompras", Dinero(4000)}, {"ImporteMetalico", Dinero(6000.01)}},
         {{'A', false, "4000", "0"}, {'B', false, "9000", "6000.01"}}, 0},
        {"metálico de 6.000,01 de un inquilino sin ventas: en el registro del alquiler",
         {{"ArrendadoIngresos", Dinero(7000)}, {"ImporteMetalico", Dinero(6000.01)}},
         {{'B', true, "7000", "6000.01"}}, 1},
        {"alquiler cobrado sin retención: local y B marcada",
         {{"ArrendadoIngresos", Dinero(5000)}}, {{'B', true, "5000", "0"}}, 1},
        {"compras y alquiler pagado: dos A",
         {{"VolumenCompras", Dinero(4000)}, {"ArrendadoGastos", Dinero(1000)}},
         {{'A', false, "4000", "0"}, {'A', true, "1000", "0"}}, 0},
        {"alquiler pagado con retención: sólo la compra",
         {{"VolumenCompras", Dinero(4000)}, {"ArrendadoGastos", Dinero(1000)}, {"ArrendadoRetencion", Dinero(190)}},
         {{'A', false, "4000", "0"}}, 0, 190},
        {"compras de 3.000 y alquiler pagado con retención: nada (el umbral lee lo declarado)",
         {{"VolumenCompras", Dinero(3000)}, {"ArrendadoGastos", Dinero(5000)}}, {}, 0, 190},
        {"retención en la ficha sin asiento que la lleve: el 180 no la declara, el 347 sí",
         {{"VolumenCompras", Dinero(4000)}, {"ArrendadoGastos", Dinero(1000)}, {"ArrendadoRetencion", Dinero(190)}},
         {{'A', false, "4000", "0"}, {'A', true, "1000", "0"}}, 0},
        {"alquiler cobrado con retención del inquilino: local y B marcada",
         {{"ArrendadoIngresos", Dinero(5000)}, {"ArrendadoRetencion", Dinero(190)}}, {{'B', true, "5000", "0"}}, 1},
        {"cobros por terceros de 300,51: nada", {{"PagosMediante", Dinero(300.51)}}, {}, 0},
        {"cobros por terceros de 300,52: clave C", {{"PagosMediante", Dinero(300.52)}}, {{'C', false, "300.52", "0"}}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        const qint64 parte = Parte("12345678Z", "CLIENTE", c.campos);
        if (c.retenidoEnAsiento != 0)
            DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoIG, ClaseMov, Fecha, "
                                           "BaseImponible1, Retencion, NifClienteProveedor, "
                                           "ContadorClienteProveedor) VALUES (?, 'G', 'A', ?, ?, ?, ?, ?)"),
                            {kCodigo303, QDate(2016, 3, 1), Dinero(1000), Dinero(c.retenidoEnAsiento),
                             QStringLiteral("12345678Z"), parte});
        const Declaracion347 d = Recoger();
        ASSERT_EQ(d.declarados.size(), c.registros.size());
        for (int i = 0; i < c.registros.size(); ++i) {
            EXPECT_EQ(d.declarados[i].clave, QChar(c.registros[i].clave));
            EXPECT_EQ(d.declarados[i].local, c.registros[i].local);
            EXPECT_EQ(d.declarados[i].importe, Euros(c.registros[i].importe));
            EXPECT_EQ(d.declarados[i].metalico, Euros(c.registros[i].metalico));
        }
        EXPECT_EQ(d.inmuebles.size(), c.inmuebles);
        if (!c.registros.isEmpty() && c.registros.last().clave == 'C') {
            EXPECT_EQ(d.declarados.last().trimestres[0], Euros(c.registros.last().importe));
        }
    }
}

// The Order's example (Orden HAP/1732/2014, Annex I, "EJEMPLO", moved to 2016): D. Pablo
// Rodríguez and D. Álvaro Fuertes, who is under the VAT cash criterion. Returned goods of the
// year before, -1.200 on 15 February; purchases of 6.000 on 2 March and an advance of 1.800 on
// 15 June, both paid in the year (cash criterion: 7.800 accrued, 7.800 paid); sales of 4.200 on
// 30 October; rent received of 150 a month without withholding (1.800, a premises record); rent
// paid of 600 a month without withholding, under the cash criterion, of which the last two months
// are paid the next year (7.200 accrued, 6.000 paid). All amounts include VAT.
TEST_F(Libro347, EjemploDeLaOrden) {
    const qint64 alvaro = Parte("99999999R", "FUERTES ÁLVARO",
        {{"VolumenCompras", Dinero(6600)}, {"VolumenCompras1T", Dinero(4800)}, {"VolumenCompras2T", Dinero(1800)},
         {"ArrendadoGastos", Dinero(7200)}, {"ArrendadoGastos1T", Dinero(1800)}, {"ArrendadoGastos2T", Dinero(1800)},
         {"ArrendadoGastos3T", Dinero(1800)}, {"ArrendadoGastos4T", Dinero(1800)},
         {"VolumenVentas", Dinero(4200)}, {"VolumenVentas4T", Dinero(4200)},
         {"ArrendadoIngresos", Dinero(1800)}, {"ArrendadoIngresos1T", Dinero(450)},
         {"ArrendadoIngresos2T", Dinero(450)}, {"ArrendadoIngresos3T", Dinero(450)},
         {"ArrendadoIngresos4T", Dinero(450)}, {"ReferenciaCatastral", QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXX")},
         {"CodigoSituacion", QStringLiteral("1")}, {"ArrendadoSiglas", QStringLiteral("CL")},
         {"ArrendadoDomicilio", QStringLiteral("LÉRIDA")}, {"TipoNumero", QStringLiteral("NUM")},
         {"ArrendadoNumero", QStringLiteral("18")}, {"Municipio", QStringLiteral("ARAVACA")},
         {"ArrendadoPoblacion", QStringLiteral("MADRID")}, {"CodigoMunicipio", QStringLiteral("28079")},
         {"ArrendadoCodigoPostal", QStringLiteral("28001")}});
    Caja(alvaro, "G", "+", QDate(2016, 3, 2), 6000, 6000, QDate(2016, 3, 2));
    Caja(alvaro, "G", "+", QDate(2016, 6, 15), 1800, 1800, QDate(2016, 6, 15));
    for (int mes = 1; mes <= 12; ++mes)
        Caja(alvaro, "G", "A", QDate(2016, mes, 1), 600, 600, mes <= 10 ? QDate(2016, mes, 1) : QDate(2017, 1, 10));
    // An outlay paid for him under the cash criterion: no operation with him, left out of his
    // record by the accumulation, so it changes none of his figures.
    Caja(alvaro, "G", "S", QDate(2016, 3, 5), 500, 500, QDate(2016, 3, 5));
    const Declaracion347 d = Recoger();
    ASSERT_EQ(d.declarados.size(), 5);
    ASSERT_EQ(d.inmuebles.size(), 1);
    const QStringList f = Fichero347(kDeclarante, d.declarados, d.inmuebles);
    ASSERT_EQ(f.size(), 7);
    struct Esperado {
        const char* clave;   // 82
        const char* local;   // 100
        const char* caja;    // 281
        const char* importe; // 83
        const char* cobrado; // 284
        const char* t1;      // 136
        const char* t4;      // 232
    };
    const Esperado esperados[] = {
        {"A", " ", "X", " 000000000780000", " 000000000780000", " 000000000000000", " 000000000000000"},
        {"A", " ", " ", "N000000000120000", " 000000000000000", "N000000000120000", " 000000000000000"},
        {"A", "X", "X", " 000000000720000", " 000000000600000", " 000000000000000", " 000000000000000"},
        {"B", " ", " ", " 000000000420000", " 000000000000000", " 000000000000000", " 000000000420000"},
        {"B", "X", " ", " 000000000180000", " 000000000000000", " 000000000045000", " 000000000045000"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const QMap<int, QString> r = LeerRegistro(f[i + 1], "347_type2_declarado.csv");
        const Esperado& e = esperados[i];
        EXPECT_EQ(r[1] + r[2] + r[5], QStringLiteral("23472016"));
        EXPECT_EQ(r[9], QStringLiteral("00000000A"));
        EXPECT_EQ(r[18], QStringLiteral("99999999R"));
        EXPECT_EQ(r[36], QStringLiteral("FUERTES ALVARO").leftJustified(40));
        EXPECT_EQ(r[76], QStringLiteral("D"));
        EXPECT_EQ(r[77], QStringLiteral("28  "));
        EXPECT_EQ(r[82], QString::fromLatin1(e.clave));
        EXPECT_EQ(r[100], QString::fromLatin1(e.local));
        EXPECT_EQ(r[281], QString::fromLatin1(e.caja));
        EXPECT_EQ(r[83], QString::fromLatin1(e.importe));
        EXPECT_EQ(r[284], QString::fromLatin1(e.cobrado));
        EXPECT_EQ(r[136], QString::fromLatin1(e.t1));
        EXPECT_EQ(r[232], QString::fromLatin1(e.t4));
        EXPECT_EQ(r[101], QStringLiteral("000000000000000"));
    }
    const QMap<int, QString> local = LeerRegistro(f[6], "347_type2_inmueble.csv");
    EXPECT_EQ(local[76], QStringLiteral("I"));
    EXPECT_EQ(local[99], QStringLiteral(" 000000000180000"));
    EXPECT_EQ(local[115], QStringLiteral("1"));
    const QString direccion = local[141];
    EXPECT_EQ(direccion.mid(0, 5), QStringLiteral("CL   "));
    EXPECT_EQ(direccion.mid(5, 50).trimmed(), QStringLiteral("LERIDA"));
    EXPECT_EQ(direccion.mid(58, 5), QStringLiteral("18   ")); // left-aligned, not "00018"
    EXPECT_EQ(direccion.mid(121, 30).trimmed(), QStringLiteral("ARAVACA")); // a locality of its own at 262
    EXPECT_EQ(direccion.mid(151, 30).trimmed(), QStringLiteral("MADRID"));  // the premises' town at 292
    EXPECT_EQ(direccion.mid(181, 5), QStringLiteral("28079"));
    EXPECT_EQ(direccion.mid(186, 2), QStringLiteral("28"));
    EXPECT_EQ(direccion.mid(188, 5), QStringLiteral("28001"));
    // The declarant: five parties, 7.800 - 1.200 + 7.200 + 4.200 + 1.800 = 19.800; one premises.
    const QMap<int, QString> uno = LeerRegistro(f[0], "347_type1.csv");
    EXPECT_EQ(uno[136], QStringLiteral("000000005"));
    EXPECT_EQ(uno[145], QStringLiteral(" 000000001980000"));
    EXPECT_EQ(uno[161], QStringLiteral("000000001"));
    EXPECT_EQ(uno[170], QStringLiteral(" 000000000180000"));
}

// An owners' community (NIF "H...") writes no quarters; a party abroad its country. A country typed
// for a resident is written too, never dropped: the design's rule names it.
TEST(Registros347, ComunidadYExtranjero) {
    Declarado347 d;
    d.nif = QStringLiteral("12345678Z");
    d.clave = u'B';
    d.importe = Euros("4000");
    d.trimestres[1] = Euros("4000");
    d.codigoPais = QStringLiteral("FR");
    d.codigoPostal = QStringLiteral("28001");
    const QMap<int, QString> normal = LeerRegistro(RegistroDeclarado347(QStringLiteral("00000000A"), d),
                                                   "347_type2_declarado.csv");
    EXPECT_EQ(normal[168], QStringLiteral(" 000000000400000"));
    EXPECT_EQ(normal[77], QStringLiteral("28FR"));
    EXPECT_EQ(ComprobarListasDiseno(QStringLiteral("347"),
                                    ConLugares({RegistroDeclarado347(QStringLiteral("00000000A"), d)})),
              QStringList{QStringLiteral("La casilla «País» (12345678Z) tiene «FR»: el país sólo se consigna para un no "
                                         "residente (provincia 99).")});
    d.codigoPais = QStringLiteral("ES");
    EXPECT_EQ(LeerRegistro(RegistroDeclarado347(QStringLiteral("00000000A"), d), "347_type2_declarado.csv")[77],
              QStringLiteral("28  "));
    d.codigoPais = QStringLiteral("FR");
    const QMap<int, QString> comunidad =
        LeerRegistro(RegistroDeclarado347(QStringLiteral("H12345678"), d), "347_type2_declarado.csv");
    EXPECT_EQ(comunidad[168], QStringLiteral(" 000000000000000"));
    EXPECT_EQ(comunidad[83], QStringLiteral(" 000000000400000"));
    d.codigoPostal = QStringLiteral("99350");
    const QMap<int, QString> fuera = LeerRegistro(RegistroDeclarado347(QStringLiteral("00000000A"), d),
                                                  "347_type2_declarado.csv");
    EXPECT_EQ(fuera[77], QStringLiteral("99FR"));
    Inmueble347 i;
    i.nif = QStringLiteral("12345678Z");
    i.importe = Euros("-300");
    i.situacion = QStringLiteral("4");
    const QMap<int, QString> local = LeerRegistro(RegistroInmueble347(QStringLiteral("00000000A"), i),
                                                  "347_type2_inmueble.csv");
    EXPECT_EQ(local[99], QStringLiteral("N000000000030000"));
}

// The year of the cash amount (positions 132 to 135): the fiscal year's when cash was received,
// "0000" only without cash; read from the records of the parties of the year.
TEST_F(Libro347, EjercicioDelMetalico) {
    const struct {
        double metalico;
        const char* anyo;
    } casos[] = {{6000.01, "2016"}, {9000, "2016"}, {6000, "0000"}, {0, "0000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.metalico);
        DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
        Parte("12345678Z", "CLIENTE", {{"VolumenVentas", Dinero(9000)}, {"ImporteMetalico", Dinero(c.metalico)}});
        const Declaracion347 d = Recoger();
        const QStringList f = Fichero347(kDeclarante, d.declarados, d.inmuebles);
        ASSERT_EQ(f.size(), 2);
        const QMap<int, QString> r = LeerRegistro(f[1], "347_type2_declarado.csv");
        EXPECT_EQ(r[132], QString::fromLatin1(c.anyo));
        EXPECT_EQ(r[101] == u"000000000000000", QString::fromLatin1(c.anyo) == u"0000");
    }
}

// The premises' town, as its card keeps it, is the municipality (292 to 321) in the form's box
// of the municipality and in the file; the locality (262 to 291) only when one of its own is
// kept that is not the municipality. Through the form as the window imports and files it.
TEST_F(Libro347, MunicipioDelLocal) {
    const struct {
        const char* municipio; // the column no window edits
        const char* localidad;
    } casos[] = {{"", ""}, {"Valencia", ""}, {"EL SALER", "EL SALER"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.municipio);
        DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
        Parte("12345678Z", "INQUILINO",
              {{"ArrendadoIngresos", Dinero(5000)}, {"ArrendadoPoblacion", QStringLiteral("VALENCIA")},
               {"Municipio", QString::fromLatin1(c.municipio)}, {"CodigoMunicipio", QStringLiteral("46250")},
               {"ArrendadoCodigoPostal", QStringLiteral("46001")}, {"CodigoSituacion", QStringLiteral("1")}});
        Importar347();
        EXPECT_EQ(Texto(31, 21), QStringLiteral("VALENCIA")); // "Nombre del municipio"
        EXPECT_EQ(Texto(31, 22), QString::fromLatin1(c.localidad));
        const Formulario347 f = Leer347(impreso, contribuyente);
        ASSERT_EQ(f.declaracion.inmuebles.size(), 1);
        const QMap<int, QString> r =
            LeerRegistro(RegistroInmueble347(f.declarante.nif, f.declaracion.inmuebles[0]), "347_type2_inmueble.csv");
        const QString direccion = r[141];
        EXPECT_EQ(direccion.mid(262 - 141, 30), QString::fromLatin1(c.localidad).leftJustified(30));
        EXPECT_EQ(direccion.mid(292 - 141, 30), QStringLiteral("VALENCIA").leftJustified(30));
        EXPECT_EQ(direccion.mid(322 - 141, 5), QStringLiteral("46250"));
    }
}

// A taxpayer without any client or supplier: the import says there is nothing to import and
// writes only the year and the day of the declaration (page 33, boxes 20 and 18); not the month,
// not the telephone, no count.
TEST_F(Libro347, SinClientesNiProveedores) {
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("No existen datos para realizar la importación"),
                    {.titulo = QStringLiteral("Importación"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    Importar347();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Casilla(33, 20), 2017);
    EXPECT_DOUBLE_EQ(Casilla(33, 18), 5);
    EXPECT_EQ(Texto(33, 19), QString());
    EXPECT_EQ(Texto(33, 8), QString());
    EXPECT_DOUBLE_EQ(Casilla(33, 1), 0);
    EXPECT_EQ(Texto(1, 2), QString());

    // A client below the threshold is a client: the form is filled, with nobody declared.
    Parte("12345678Z", "CLIENTE", {{"VolumenVentas", Dinero(100)}});
    Importar347();
    EXPECT_EQ(Texto(33, 19), NombreDelMes(3));
    EXPECT_EQ(Texto(33, 8), QStringLiteral("915550000"));
}

// 25 parties: the form without notice; 26: the notice about filing on a medium, then the form
// (seven sheets of parties) and the summary; 121 parties: the direct files and the telematic file
// window, no box filled.
TEST_F(Libro347, VeintiseisYCientoVeintiuno) {
    for (int n = 1; n <= 25; ++n)
        Parte(QByteArray::number(10000000 + n).append(LetraDni(10000000 + n).toLatin1()).constData(), "CLIENTE", {{"VolumenVentas", Dinero(4000 + n)}});
    {
        // 25 fit the form: no notice.
        Dialogos::Guion guion;
        Importar347();
        EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    }
    Parte("10000026V", "CLIENTE", {{"VolumenVentas", Dinero(4026)}});
    {
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, AvisoSoporte347(), {.titulo = QStringLiteral("Importación")});
        Importar347();
        EXPECT_TRUE(guion.agotado());
    }
    EXPECT_EQ(Texto(7, 27), QStringLiteral("10000026V"));
    EXPECT_DOUBLE_EQ(Casilla(7, 41), 4026);
    EXPECT_EQ(Texto(7, 34), QStringLiteral("B"));
    EXPECT_EQ(Texto(33, 8), QStringLiteral("915550000"));
    EXPECT_EQ(Texto(33, 19), NombreDelMes(3));
    EXPECT_DOUBLE_EQ(Casilla(33, 18), 5);
    EXPECT_DOUBLE_EQ(Casilla(33, 20), 2017);

    for (int n = 27; n <= 121; ++n)
        Parte(QByteArray::number(10000000 + n).append(LetraDni(10000000 + n).toLatin1()).constData(), "CLIENTE", {{"VolumenVentas", Dinero(4000)}});
    QString modeloVentana;
    auto anterior = ServiciosDeImpreso().grabaTelema;
    ServiciosDeImpreso().grabaTelema = [&](const QString& modelo, QWidget*) { modeloVentana = modelo; };
    {
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, AvisoDirecto347(), {.titulo = QStringLiteral("Importación")});
        Importar347();
        EXPECT_TRUE(guion.agotado());
    }
    ServiciosDeImpreso().grabaTelema = anterior;
    EXPECT_EQ(modeloVentana, QStringLiteral("347"));
    EXPECT_EQ(Texto(1, 2), QString());
    QFile las(QDir(DirectorioTemporal()).filePath(QStringLiteral("347.las")));
    ASSERT_TRUE(las.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = las.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 123); // the declarant, 121 parties and the end after the last CR LF
    EXPECT_EQ(las.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const QMap<int, QString> uno = LeerRegistro(QString::fromLatin1(lineas[0]).chopped(1), "347_type1.csv");
    EXPECT_EQ(uno[136], QStringLiteral("000000121"));
    for (int i = 1; i <= 121; ++i)
        LeerRegistro(QString::fromLatin1(lineas[i]).chopped(1), "347_type2_declarado.csv");
    QFile adi(QDir(DirectorioTemporal()).filePath(QStringLiteral("347.ADI")));
    ASSERT_TRUE(adi.open(QIODevice::ReadOnly));
    const QByteArray linea = adi.readAll();
    EXPECT_EQ(linea.size(), 102);
    EXPECT_EQ(linea.mid(17, 8), QByteArray("20170305"));
}

// No fixed limit: 1.001 parties renting premises give 1.001 records and 1.001 premises.
TEST_F(Libro347, SinLimiteDeDeclaradosNiLocales) {
    Espacio().beginTrans();
    for (int n = 1; n <= 1001; ++n)
        Parte(QByteArray::number(10000000 + n).append(LetraDni(10000000 + n).toLatin1()).constData(), "INQUILINO", {{"ArrendadoIngresos", Dinero(5000)}});
    Espacio().commitTrans();
    const Declaracion347 d = Recoger();
    EXPECT_EQ(d.declarados.size(), 1001);
    EXPECT_EQ(d.inmuebles.size(), 1001);
}

// A table that cannot be read (a locked or missing one) is reported with what was being read; on
// "retry" the reading runs again and the form is filled.
TEST_F(Libro347, ErrorAlLeerSeInformaYSeReintenta) {
    Parte("12345678Z", "CLIENTE", {{"VolumenVentas", Dinero(4000)}});
    DbDatos.execute(QStringLiteral("DROP TABLE Movimientos"));
    InformadorGrabador informador;
    informador.responder = [](const InformadorGrabador::Llamada&) {
        DbDatos.execute(QStringLiteral(
            "CREATE TABLE Movimientos (Codigo TEXT(9), TipoIG TEXT(1), ClaseMov TEXT(1), "
            "NifClienteProveedor TEXT(9), ContadorClienteProveedor LONG, FechaFactura DATETIME, "
            "ImporteFactura CURRENCY, Retencion CURRENCY, C3471 TEXT(2), ClaveCriterioCaja TEXT(1), "
            "ImporteCriterioCaja CURRENCY, FechaCobroCriterioCaja DATETIME, Contador LONG, "
            "Fecha DATETIME, SerieFactura TEXT(10), NumeroFactura TEXT(10), Concepto TEXT(50), "
            "BaseImponible1 CURRENCY, BaseImponible2 CURRENCY, BaseImponible3 CURRENCY, "
            "Comentario TEXT(50))"));
        return RespuestaError::Reintentar;
    };
    Importar347();
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("ICargarValImportar()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Movimientos"));
    EXPECT_EQ(Texto(1, 2), QStringLiteral("12345678Z"));
}

// A party with a name and no NIF keeps the direct files from being written, and is named; the
// notice says that no file was written.
TEST_F(Libro347, SinNifNoHayFichero) {
    for (int n = 1; n <= 120; ++n)
        Parte(QByteArray::number(10000000 + n).append(LetraDni(10000000 + n).toLatin1()).constData(), "CLIENTE", {{"VolumenVentas", Dinero(4000)}});
    Parte("", "SIN NIF SL", {{"VolumenVentas", Dinero(4000)}});
    QFile::remove(QDir(DirectorioTemporal()).filePath(QStringLiteral("347.las")));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("El fichero del modelo 347 está incompleto: no se han podido rellenar estos "
                                   "campos:\n\nEl declarado SIN NIF SL no tiene NIF.\n\nNo se ha grabado ningún "
                                   "fichero."),
                    {.titulo = QStringLiteral("Importación")});
    Importar347();
    EXPECT_TRUE(guion.agotado());
    EXPECT_FALSE(QFile::exists(QDir(DirectorioTemporal()).filePath(QStringLiteral("347.las"))));
}

} // namespace
} // namespace importar_347
