/*
 * Tests two parts of the output side. One part is the telematic record design: a packed design
 * file is written, found by model and loaded into lines grouped by sheet, and malformed or missing
 * input gives numbered errors. The other is the history table: a period string maps to a quarter
 * column, and GrabarHistorico keeps one row per taxpayer code and model.
 */
#include "apoyo/apoyo.h"
#include "forms/output/apoyo_salida.h"
#include "forms/engine/empaquetado_diseno.h"
#include "forms/output/diseno_telematico.h"
#include "forms/output/historico.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>


// The packed file is unpacked and read section by section; the last line of a section counts
// although no empty line follows it.
TEST(DisenoTelematico, LeeCadaHojaDelFicheroEmpaquetado) {
    DirectorioPrueba dir;
    const QByteArray texto = "[Hoja 1]\r\n"
                             "Casilla01=1,0,0,,N,7,,0,0,,,,87,17,\r\n"
                             "Casilla02=2,0,0,0001,N,8,,0,0,7,,,104,5,\r\n"
                             "[Hoja 2]\r\n"
                             "Importe=1,0,0,,N,3,,0,1,,,,12,17,3\r\n";
    QFile f(dir.ruta(QStringLiteral("303_pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The packed bytes get a trailing CRLF, so the loader must accept a line break after the
    // packed content.
    f.write(EmpaquetarDiseno(texto) + "\r\n");
    f.close();

    // The file on disk is "303_pdf" in lower case and the lookup asks only for model "303". Model
    // "130" has no file, so its path comes back empty.
    const QString ruta = RutaDisenoTelematico(dir.ruta(), QStringLiteral("303"));
    ASSERT_FALSE(ruta.isEmpty());
    const DisenoTelematico d = CargarDisenoTelematico(ruta, 2);
    ASSERT_EQ(d.lineas(1).size(), 2u);
    ASSERT_EQ(d.lineas(2).size(), 1u);
    // The fields of "Casilla02=2,0,0,0001,N,8,,0,0,7,,,104,5," by position: the 4th gives codigo
    // "0001", the 6th casilla 8, the 10th casilla9 7, the 13th inicio 104 and the 14th longitud 5.
    const LineaDisenoTelematico& l = d.lineas(1)[1];
    EXPECT_EQ(l.nombre, QStringLiteral("Casilla02"));
    EXPECT_EQ(l.codigo(), QStringLiteral("0001"));
    EXPECT_EQ(l.casilla(), 8);
    EXPECT_EQ(l.casilla9(), 7);
    EXPECT_EQ(l.inicio(), 104);
    EXPECT_EQ(l.longitud(), 5);
    // Importe is the only line with 1 in its ninth field and a fifteenth field (3). It loads as
    // omitted, with origin sheet 3.
    EXPECT_TRUE(d.lineas(2)[0].omitida());
    EXPECT_EQ(d.lineas(2)[0].hojaOrigen(), 3);
    EXPECT_TRUE(RutaDisenoTelematico(dir.ruta(), QStringLiteral("130")).isEmpty());
}

TEST(DisenoTelematico, UnaLineaMalFormadaNoSeCarga) {
    // The first text has no "=", and the second has only six fields. Both must fail with error 13.
    const char* malas[] = {"[Hoja 1]\r\nSinIgual 1,0,0\r\n", "[Hoja 1]\r\nCorta=1,0,0,,N,7\r\n"};
    for (const char* m : malas) {
        SCOPED_TRACE(m);
        EXPECT_EQ(NumeroError([&] { DisenoTelematico::Leer(QString::fromLatin1(m), 1); }), 13);
    }
    // A path that does not exist fails with error 76, a different error from a malformed line.
    EXPECT_EQ(NumeroError([] { CargarDisenoTelematico(QStringLiteral("/no/existe/303_Pdf"), 4); }), 76);
}

// Quarters and months go to their quarter's column; anything else to the fourth.
TEST(Historico, ColumnaDeCadaPeriodo) {
    // Months map by (month - 1) / 3 + 1, so "04" goes to Trimestre2 and "12" to Trimestre4. Single
    // digits name the quarter directly.
    const std::pair<const char*, const char*> casos[] = {
        {"1", "Trimestre1"},  {"2", "Trimestre2"},  {"3", "Trimestre3"},  {"4", "Trimestre4"},
        {"01", "Trimestre1"}, {"03", "Trimestre1"}, {"04", "Trimestre2"}, {"06", "Trimestre2"},
        {"07", "Trimestre3"}, {"09", "Trimestre3"}, {"10", "Trimestre4"}, {"12", "Trimestre4"},
        {"A", "Trimestre4"},
    };
    for (const auto& [periodo, columna] : casos) {
        SCOPED_TRACE(periodo);
        EXPECT_EQ(ColumnaHistorico(QString::fromLatin1(periodo)), QString::fromLatin1(columna));
    }
}

// A later month replaces the earlier one in its quarter; a zero result is recorded as 99999.
TEST(Historico, ElUltimoMesDelTrimestreQueda) {
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos gen = CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN16.MDB")));
    const QString codigo = QStringLiteral("A1");
    // Months 01 and 02 both fall in the first quarter, so 20,50 overwrites 10,00. An empty Importe
    // for month 05 lands in Trimestre2.
    GrabarHistorico(gen, codigo, QStringLiteral("303"), QStringLiteral("01"), Importe::desdeCentimos(1000));
    GrabarHistorico(gen, codigo, QStringLiteral("303"), QStringLiteral("02"), Importe::desdeCentimos(2050));
    GrabarHistorico(gen, codigo, QStringLiteral("303"), QStringLiteral("05"), Importe());
    // A negative amount, -7,00, is stored as it is in the first quarter of its own model row.
    GrabarHistorico(gen, codigo, QStringLiteral("130"), QStringLiteral("1"), Importe::desdeCentimos(-700));
    // ORDER BY Modelo puts "130" before "303", and exactly two rows show that one row exists per
    // model.
    const auto filas = gen.leerFilas(
        QStringLiteral("SELECT Modelo, Trimestre1, Trimestre2, Trimestre3, Trimestre4 FROM Historico "
                       "WHERE Codigo = ? ORDER BY Modelo"),
        {codigo}, 0, 10);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0][0].toString(), QStringLiteral("130"));
    EXPECT_DOUBLE_EQ(Dinero(filas[0][1]), -7);
    EXPECT_EQ(filas[1][0].toString(), QStringLiteral("303"));
    EXPECT_DOUBLE_EQ(Dinero(filas[1][1]), 20.5);
    EXPECT_DOUBLE_EQ(Dinero(filas[1][2]), 99999);
    // Quarters never written read back as 0.
    EXPECT_DOUBLE_EQ(Dinero(filas[1][3]), 0);
    EXPECT_DOUBLE_EQ(Dinero(filas[1][4]), 0);
}
