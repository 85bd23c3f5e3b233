#include "platform/ini/documento_ini.h"

#include "platform/text/cp1252.h"

namespace {

bool EsBlanco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString SinBlancos(QStringView texto) {
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && EsBlanco(texto[inicio]))
        ++inicio;
    while (fin > inicio && EsBlanco(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio).toString();
}

bool MismoNombre(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool TieneSaltos(const QString& texto) {
    return texto.contains(u'\n') || texto.contains(u'\r');
}

// Each run of line breaks becomes one blank: a value is one line of the file.
QString EnUnaLinea(const QString& valor) {
    QString linea;
    linea.reserve(valor.size());
    bool enSalto = false;
    for (const QChar c : valor) {
        const bool salto = c == u'\r' || c == u'\n';
        if (salto && !enSalto)
            linea += u' ';
        else if (!salto)
            linea += c;
        enSalto = salto;
    }
    return linea;
}

// Valid UTF-8 with something outside ASCII. Windows-1252 text with accented letters practically
// never is: a letter is one byte there, and UTF-8 never leaves such a byte alone.
bool EsUtf8(QByteArrayView bytes, bool conMarca) {
    bool ascii = true;
    for (const char b : bytes)
        ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    if (ascii && !conMarca)
        return false;
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

void AnadirNombres(QStringList& lista, const QString& nombre) {
    if (!lista.contains(nombre, Qt::CaseInsensitive))
        lista += nombre;
}

} // namespace

DocumentoIni::DocumentoIni(const QByteArray& bytes) {
    static const QByteArray kMarcaUtf8 = "\xEF\xBB\xBF";
    const bool conMarca = bytes.startsWith(kMarcaUtf8);
    QByteArrayView resto = bytes;
    if (EsUtf8(resto.sliced(conMarca ? kMarcaUtf8.size() : 0), conMarca)) {
        utf8_ = true;
        if (conMarca) {
            marcaUtf8_ = kMarcaUtf8;
            resto = resto.sliced(kMarcaUtf8.size());
        }
    }
    bool enSeccion = false;
    bool finElegido = false;
    qsizetype inicio = 0;
    while (inicio < resto.size()) {
        // A lone CR ends a line too, as Windows reads it.
        qsizetype salto = inicio;
        while (salto < resto.size() && resto[salto] != '\n' && resto[salto] != '\r')
            ++salto;
        qsizetype largoFin = 0;
        if (salto < resto.size())
            largoFin = resto[salto] == '\r' && salto + 1 < resto.size() && resto[salto + 1] == '\n'
                           ? 2
                           : 1;
        QByteArray texto = resto.sliced(inicio, salto - inicio).toByteArray();
        QByteArray fin = resto.sliced(salto, largoFin).toByteArray();
        inicio = salto + largoFin;
        // New lines end as the file's lines already do.
        if (!fin.isEmpty() && !finElegido) {
            finNuevas_ = fin;
            finElegido = true;
        }
        Linea linea = analizar(std::move(texto), std::move(fin), enSeccion);
        enSeccion = enSeccion || linea.tipo == Tipo::Seccion;
        lineas_ += std::move(linea);
    }
}

QString DocumentoIni::decodificar(QByteArrayView bytes) const {
    return utf8_ ? QString::fromUtf8(bytes) : DecodificarCp1252(bytes);
}

QByteArray DocumentoIni::codificar(const QString& texto) const {
    if (utf8_)
        return texto.toUtf8();
    // Letters typed as a base letter and a separate mark (as some systems save them) come
    // together first, so that "e" and an acute accent are written as "é".
    return CodificarCp1252(texto.normalized(QString::NormalizationForm_C));
}

bool DocumentoIni::cabe(const QString& nombre) const {
    return utf8_ ? QStringView(nombre).isValidUtf16() : RepresentableEnCp1252(nombre);
}

DocumentoIni::Linea DocumentoIni::analizar(QByteArray texto, QByteArray fin,
                                           bool enSeccion) const {
    Linea linea;
    linea.texto = std::move(texto);
    linea.fin = std::move(fin);
    const QString decodificado = decodificar(linea.texto);
    const QString limpio = SinBlancos(decodificado);
    if (limpio.startsWith(u'[')) {
        const qsizetype cierre = limpio.indexOf(u']');
        if (cierre > 0) {
            linea.tipo = Tipo::Seccion;
            linea.nombre = SinBlancos(QStringView(limpio).mid(1, cierre - 1));
            return linea;
        }
    }
    // Lines before the first section, comments and lines without "=" are kept but are not keys.
    if (!enSeccion || limpio.startsWith(u';'))
        return linea;
    // "=" is one byte in both code pages and never part of another character.
    const qsizetype igual = linea.texto.indexOf('=');
    if (igual < 0)
        return linea;
    const QString clave = SinBlancos(decodificar(QByteArrayView(linea.texto).first(igual)));
    if (clave.isEmpty())
        return linea;
    linea.tipo = Tipo::Clave;
    linea.nombre = clave;
    linea.igual = igual;
    return linea;
}

QByteArray DocumentoIni::bytes() const {
    QByteArray resultado = marcaUtf8_;
    for (const Linea& linea : lineas_)
        resultado += linea.texto + linea.fin;
    return resultado;
}

qsizetype DocumentoIni::buscarSeccion(const QString& seccion) const {
    const QString nombre = SinBlancos(seccion);
    for (qsizetype i = 0; i < lineas_.size(); ++i) {
        if (lineas_[i].tipo == Tipo::Seccion && MismoNombre(lineas_[i].nombre, nombre))
            return i;
    }
    return -1;
}

qsizetype DocumentoIni::finSeccion(qsizetype cabecera) const {
    qsizetype i = cabecera + 1;
    while (i < lineas_.size() && lineas_[i].tipo != Tipo::Seccion)
        ++i;
    return i;
}

std::optional<QString> DocumentoIni::valor(const QString& seccion, const QString& clave) const {
    const qsizetype cabecera = buscarSeccion(seccion);
    if (cabecera < 0)
        return std::nullopt;
    const QString nombre = SinBlancos(clave);
    const qsizetype fin = finSeccion(cabecera);
    for (qsizetype i = cabecera + 1; i < fin; ++i) {
        const Linea& linea = lineas_[i];
        if (linea.tipo != Tipo::Clave || !MismoNombre(linea.nombre, nombre))
            continue;
        // One pair of quotes around the whole value goes, and the blanks inside it stay.
        QString texto =
            SinBlancos(decodificar(QByteArrayView(linea.texto).sliced(linea.igual + 1)));
        if (texto.size() >= 2 && (texto.front() == u'"' || texto.front() == u'\'') &&
            texto.back() == texto.front())
            texto = texto.mid(1, texto.size() - 2);
        return texto;
    }
    return std::nullopt;
}

QStringList DocumentoIni::claves(const QString& seccion) const {
    QStringList lista;
    const qsizetype cabecera = buscarSeccion(seccion);
    if (cabecera < 0)
        return lista;
    const qsizetype fin = finSeccion(cabecera);
    for (qsizetype i = cabecera + 1; i < fin; ++i) {
        if (lineas_[i].tipo == Tipo::Clave)
            AnadirNombres(lista, lineas_[i].nombre);
    }
    return lista;
}

QStringList DocumentoIni::secciones() const {
    QStringList lista;
    for (const Linea& linea : lineas_) {
        if (linea.tipo == Tipo::Seccion)
            AnadirNombres(lista, linea.nombre);
    }
    return lista;
}

void DocumentoIni::insertar(qsizetype posicion, const QByteArray& texto) {
    // The line before must end, or the new one would join it.
    if (posicion > 0 && lineas_[posicion - 1].fin.isEmpty())
        lineas_[posicion - 1].fin = finNuevas_;
    lineas_.insert(posicion, analizar(texto, finNuevas_, true));
}

bool DocumentoIni::poner(const QString& seccion, const QString& clave,
                         const std::optional<QString>& valor) {
    const QString nombreSeccion = SinBlancos(seccion);
    const QString nombreClave = SinBlancos(clave);
    // Names that would read back as another section or key, or as none, or as other letters.
    if (nombreSeccion.isEmpty() || nombreSeccion.contains(u']') || TieneSaltos(nombreSeccion) ||
        nombreClave.isEmpty() || nombreClave.contains(u'=') || TieneSaltos(nombreClave) ||
        nombreClave.startsWith(u';') || nombreClave.startsWith(u'[') || !cabe(nombreSeccion) ||
        !cabe(nombreClave))
        return false;

    const QByteArray lineaNueva =
        // Apart, so that no mark at the start of the value can join the "=" into another sign.
        valor ? codificar(nombreClave + u'=') + codificar(EnUnaLinea(*valor)) : QByteArray();
    const qsizetype cabecera = buscarSeccion(nombreSeccion);
    if (cabecera < 0) {
        if (valor) {
            insertar(lineas_.size(), codificar(u'[' + nombreSeccion + u']'));
            insertar(lineas_.size(), lineaNueva);
        }
        return true;
    }

    const qsizetype fin = finSeccion(cabecera);
    if (!valor) {
        // Every copy goes, or the next one would be read in its place.
        for (qsizetype i = fin - 1; i > cabecera; --i) {
            if (lineas_[i].tipo == Tipo::Clave && MismoNombre(lineas_[i].nombre, nombreClave))
                lineas_.remove(i);
        }
        return true;
    }
    qsizetype ultimaClave = cabecera;
    for (qsizetype i = cabecera + 1; i < fin; ++i) {
        if (lineas_[i].tipo != Tipo::Clave)
            continue;
        ultimaClave = i;
        if (!MismoNombre(lineas_[i].nombre, nombreClave))
            continue;
        Linea& linea = lineas_[i];
        // In place: the key as the file spells it, and the blanks after "=" when they were there.
        qsizetype inicioValor = linea.igual + 1;
        while (inicioValor < linea.texto.size() &&
               (linea.texto[inicioValor] == ' ' || linea.texto[inicioValor] == '\t'))
            ++inicioValor;
        const QString texto = EnUnaLinea(*valor);
        linea.texto = linea.texto.left(texto.isEmpty() ? linea.igual + 1 : inicioValor) +
                      codificar(texto);
        return true;
    }
    insertar(ultimaClave + 1, lineaNueva);
    return true;
}

void DocumentoIni::borrarSeccion(const QString& seccion) {
    for (qsizetype cabecera = buscarSeccion(seccion); cabecera >= 0;
         cabecera = buscarSeccion(seccion))
        lineas_.remove(cabecera, finSeccion(cabecera) - cabecera);
}
