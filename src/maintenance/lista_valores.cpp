#include "maintenance/lista_valores.h"

#include "core/rutinas_texto.h"
#include "maintenance/conversion_campo.h"
#include "maintenance/formato_campo.h"
#include "platform/ui/dialogos.h"

#include <vector>

namespace {

struct Par {
    const char* texto;
    const char* codigo;
};

struct Lista {
    const char* clave;
    std::vector<Par> pares;
};

// Every list in one place. Codes are stored in the tables: never change one.
const Lista kListas[] = {
    {"SINO", {{"No", "No"}, {"Sí", "Sí"}}},
    {"EXENTO", {{"No", "No"}, {"Sí", "Sí"}, {"Exento", "Ex"}}},
    {"IVA4TRI", {{"A Compensar", "C"}, {"Devolución", "D"}}},
    {"MONEDA", {{"Pesetas", "P"}, {"Euros", "E"}}},
    {"TIPOIG", {{"Ingreso", "I"}, {"Gasto", "G"}}},
    {"TIPOACTI", {{"EMPRESARIAL", "E"}, {"PROFESIONAL", "P"}, {"AGRARIA", "A"}, {"ARTISTA", "T"}}},
    {"TIPOAMOR", {{"Mensual", "M"}, {"Trimestral", "T"}, {"Anual", "A"}}},
    {"REGIMEN", {{"Simplificada", "S"}, {"Normal", "N"}}},
    {"REGIVA",
     {{"General", "G"},
      {"IVA simplificado", "S"},
      {"Agricultura y pesca", "A"},
      {"Recargo de equivalencia", "R"},
      {"Arrendamiento de locales", "L"},
      {"Exento", "E"}}},
    {"ORDEN", {{"No ordenado", "N"}, {"Ascendente", "A"}, {"Descendente", "D"}}},
    {"CLASEREPRE",
     {{"Presentador", "1-Presentador"},
      {"Representante (persona fisica)", "2-Representante (persona fisica)"},
      {"Otros representantes (persona juridica)", "3-Otros representantes (persona juridica)"},
      {"Administrador", "4-Administrador"}}},
    {"HIPOTECA", {{"No", "No"}, {"Transitorio", "Sí"}}},
    {"SITUACIONCLAVE",
     {{" ", "."},
      {"Inmueble con ref.catastral en España excepto P.Vasco o Navarra",
       "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra"},
      {"Inmueble con ref.catastral en País Vasco o Navarra",
       "2-Inmueble con ref.catastral en País Vasco o Navarra"},
      {"Inmueble sin referencia catastral", "3-Inmueble sin referencia catastral"},
      {"Inmueble situado en el extranjero", "4-Inmueble situado en el extranjero"}}},
    // Classes of capital goods with their maximum depreciation, under a heading row (no code)
    // for each regime. The code is the display text, leading blank included; the olive grove of
    // objective estimation keeps the code it was stored with under its 3 % text.
    {"TIPOBIEN",
     {{"ESTIMACION OBJETIVA", ""},
      {" 5%-Edificios y otras construcciones", " 5%-Edificios y otras construcciones"},
      {"40%-Utiles, herramientas y equipos informáticos",
       "40%-Utiles, herramientas y equipos informáticos"},
      {"10%-Batea", "10%-Batea"},
      {"10%-Barco", "10%-Barco"},
      {"25%-Elementos transportes e inmobilizado material",
       "25%-Elementos transportes e inmobilizado material"},
      {"15%-Inmovilizado inmaterial", "15%-Inmovilizado inmaterial"},
      {"22%-Vacuno, porcino, ovino y caprino", "22%-Vacuno, porcino, ovino y caprino"},
      {"10%-Equino y frutales no cítricos", "10%-Equino y frutales no cítricos"},
      {" 5%-Frutales cítricos y viñedos", " 5%-Frutales cítricos y viñedos"},
      {" 3%-Olivar", " 5%-Olivar"},
      {"ESTIMACION DIRECTA", ""},
      {" 3%-Edificios y otras construcciones", " 3%-Edificios y otras construcciones"},
      {"10%-Mobiliario y otras instalaciones", "10%-Mobiliario y otras instalaciones"},
      {"12%-Maquinaria", "12%-Maquinaria"},
      {"16%-Elementos de transportes", "16%-Elementos de transportes"},
      {"26%-Equipos y programas informaticos", "26%-Equipos y programas informaticos"},
      {"30%-Utiles y herramientas", "30%-Utiles y herramientas"},
      {"16%-Ganado vacuno, porcino, ovino y caprino", "16%-Ganado vacuno, porcino, ovino y caprino"},
      {" 8%-Ganado equino y frutales no citricos", " 8%-Ganado equino y frutales no citricos"},
      {" 4%-Frutales citricos y viñedos", " 4%-Frutales citricos y viñedos"},
      {" 2%-Olivar", " 2%-Olivar"}}},
};

QString Unir(const Lista& lista) {
    QStringList piezas;
    for (const Par& p : lista.pares) {
        piezas.append(QString::fromUtf8(p.texto));
        piezas.append(QString::fromUtf8(p.codigo));
    }
    return piezas.join(u'|');
}

QStringList Piezas(const QString& parteLista) {
    return SepararTexto(ParteLista::Leer(parteLista).lista, u'|');
}

} // namespace

QString ListaValores(const QString& clave) {
    const QString buscada = clave.toUpper();
    for (const Lista& lista : kListas) {
        if (buscada == QLatin1String(lista.clave))
            return Unir(lista);
    }
    Dialogos::Informacion(u"Lista " + clave + u" no encontrada.");
    return QString();
}

QString CodigoDeLista(const QString& parteLista, const QString& texto) {
    const QStringList piezas = Piezas(parteLista);
    for (qsizetype i = 0; i + 1 < piezas.size(); i += 2) {
        if (piezas[i] == texto)
            return piezas[i + 1];
    }
    return QString();
}

QString TextoDeLista(const QString& parteLista, const QVariant& valor) {
    const QString buscado = ValorComoTexto(valor);
    const QStringList piezas = Piezas(parteLista);
    for (qsizetype i = 1; i < piezas.size(); i += 2) {
        if (piezas[i] == buscado)
            return piezas[i - 1];
    }
    return QString();
}

QString ListaEnSql(const QString& clave, const QString& columna) {
    const QStringList piezas = SepararTexto(ListaValores(clave), u'|');
    if (piezas.isEmpty())
        return QString();
    QString sql = QStringLiteral(",");
    for (qsizetype i = 1; i < piezas.size(); i += 2) {
        sql += u"iif(" + columna + u"='" + piezas[i] + u"','" + piezas[i - 1].trimmed() +
               u"',";
    }
    sql += u"''" + QString(piezas.size() / 2, u')') + u" as v" + columna;
    return sql;
}
