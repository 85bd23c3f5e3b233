#include "forms/engine/paginas_impreso.h"

#include <QDir>
#include <QFileInfo>
#include <Qt>

double TamanoFuente(const QString& modelo) {
    static const QStringList pequenos = {
        QStringLiteral("421"), QStringLiteral("340"), QStringLiteral("184"), QStringLiteral("037"),
        QStringLiteral("036"), QStringLiteral("840"), QStringLiteral("309"), QStringLiteral("363"),
        QStringLiteral("145"), QStringLiteral("140"), QStringLiteral("146"), QStringLiteral("030"),
        QStringLiteral("565"), QStringLiteral("696"), QStringLiteral("370"), QStringLiteral("371"),
        QStringLiteral("218"), QStringLiteral("222"), QStringLiteral("210"), QStringLiteral("247"),
        QStringLiteral("211"), QStringLiteral("212"), QStringLiteral("038"), QStringLiteral("213"),
        QStringLiteral("215"), QStringLiteral("630"), QStringLiteral("615"), QStringLiteral("567"),
        QStringLiteral("568"), QStringLiteral("349"), QStringLiteral("569"), QStringLiteral("130"),
        QStringLiteral("131"), QStringLiteral("390"), QStringLiteral("303"), QStringLiteral("347")};
    return pequenos.contains(modelo) ? 8.0 : 9.75;
}

QString FicheroHoja(const QString& carpeta, const QString& modelo, const QString& periodo,
                    int hoja) {
    const bool certificado = modelo == u"002" || modelo == u"003" || modelo == u"008";
    const QString pagina = certificado ? QStringLiteral("01")
                                       : QStringLiteral("%1").arg(hoja, 2, 10, QChar(u'0'));
    QString delPeriodo = periodo;
    if (modelo == u"349" && periodo == u"A") delPeriodo = QStringLiteral("1");
    auto fichero = [&](const QString& p) -> QString {
        return carpeta + modelo + u'E' + p + pagina + QStringLiteral(".JPG");
    };
    QString ruta = fichero(delPeriodo);
    if (periodo != u"A" && periodo != u"1" && !QFileInfo::exists(ruta))
        ruta = fichero(QStringLiteral("1"));
    return ruta;
}

QList<ElementoPagina> TitulosPaginas(const QString& modelo, int totalHojas) {
    static const char* const k036[] = {"Pág 1  - Causas de presentación",
                                       "Pág 2A - Datos identificativos",
                                       "Pág 2B - Datos identificativos",
                                       "Pág 2C - Datos identificativos",
                                       "Pág 3  - Representantes",
                                       "Pág 4  - Decla. actividades/locales",
                                       "Pág 5  - Impuesto sobre el Valor Añadido",
                                       "Pág 6  - Impuesto I.R.P.F. / No Residentes",
                                       "Pág 7  - Retenciones e ingresos a cuenta",
                                       "Pág 8  - Relación socios, miembros"};
    static const char* const k390[] = {
        "Pág 1 - Sujeto pasivo",
        "Pág 2 - Regimén general (Iva devengado)",
        "Pág 3 - Regimén general (Iva deducible)",
        "Pág 4 - Regimén general (Iva deducible)",
        "Pág 5 - Operaciones regimén simplificado",
        "Pág 6 - Operaciones regimén simplificado",
        "Pág 7 - Resultado liquidaciones",
        "Pág 8 - Operaciones especificas / Prorratas",
        "Pág 9 - Actividades con regimenes de deducción diferenciados"};
    const int total = std::min(totalHojas, 38);
    QList<ElementoPagina> items(std::max(total, 0));
    auto fijos = [&](const char* const* titulos, int n) {
        for (int i = 1; i <= total; ++i)
            items[i - 1] = {i <= n ? QString::fromUtf8(titulos[i - 1]) : QString(), true};
    };
    if (modelo == u"036") {
        fijos(k036, 10);
        return items;
    }
    if (modelo == u"390") {
        fijos(k390, 9);
        return items;
    }
    if (total <= 1) return items;
    for (int i = 1; i <= total; ++i) {
        QString t;
        if (modelo == u"347") {
            if (i <= 30)
                t = QStringLiteral("Relación de declarados   hoja ") + QString::number(i);
            else if (i <= 32)
                t = QStringLiteral("Relación de inmuebles   hoja ") + QString::number(i - 30);
            else
                t = QStringLiteral("Carátula");
        } else if (modelo == u"190") {
            t = i == 35 ? QStringLiteral("Hoja Resumen")
                        : QStringLiteral("Relación de perceptores  hoja ") + QString::number(i);
        } else if (modelo == u"180") {
            t = i <= 10 ? QStringLiteral("Relación de perceptores  hoja ") + QString::number(i)
                        : QStringLiteral("Hoja Resumen");
        } else if (modelo == u"002" || modelo == u"003" || modelo == u"008") {
            t = i < 35 ? QStringLiteral("Certificado número ") + QString::number(i)
                       : QStringLiteral("Siguientes certificados ...");
        } else if (modelo == u"840" && i == 3) {
            t = QStringLiteral("Relación de locales");
        } else {
            t = QStringLiteral("Hoja ") + QString::number(i);
        }
        items[i - 1] = {t, i <= 35};
    }
    return items;
}

CambioHoja GestionDeHojas(int tecla, int hojaActual, int totalHojas) {
    if (totalHojas <= 1) return {};
    switch (tecla) {
    // The page shown already is not presented again: the focus stays where the user left it.
    case Qt::Key_F5:
        return hojaActual <= 1 ? CambioHoja{} : CambioHoja{1};
    case Qt::Key_F6:
        return hojaActual <= 1 ? CambioHoja{0, true} : CambioHoja{hojaActual - 1};
    case Qt::Key_F7:
        return hojaActual >= totalHojas ? CambioHoja{0, true} : CambioHoja{hojaActual + 1};
    case Qt::Key_F8:
        return hojaActual >= totalHojas ? CambioHoja{} : CambioHoja{totalHojas};
    default:
        return {};
    }
}

QList<DocumentoAyuda> DocumentosAyuda(const QString& carpeta, const QString& modelo) {
    QList<DocumentoAyuda> documentos;
    const QDir dir(carpeta);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString nombre = f.fileName().toUpper();
        if (!nombre.startsWith(u"AYU") ||
            !(nombre.endsWith(u"PDF") || nombre.endsWith(u"HTM")))
            continue;
        if (nombre.mid(3, 3) != modelo.toUpper()) continue;
        bool numero = false;
        const int k = nombre.mid(6, 2).toInt(&numero);
        if (!numero || k < 1 || k > 7) continue;
        const QString original = f.fileName();
        const QString titulo = original.mid(9).section(u'.', 0, 0);
        documentos.append({k - 1, titulo, f.absoluteFilePath()});
    }
    return documentos;
}

bool DocumentoDeCarpeta(const QString& carpeta, const QString& ruta) {
    const QFileInfo documento(ruta);
    const QString canonico = documento.canonicalFilePath();
    if (canonico.isEmpty() || !documento.isFile()) return false;
    return QFileInfo(canonico).absolutePath() == QDir(carpeta).canonicalPath();
}
