// The Serbian words for the system's errors on data files, and the sentences built from them.
#include "FileError.h"

namespace trivel {

std::string SerbianReason(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return "nema dozvole za pristup";
    case ENOENT:
        return "ne postoji";
    case ENOTDIR:
        return "nije fascikla";
    case EISDIR:
        return "to je fascikla";
    case ELOOP:
        return "simboličke veze vode u krug (ili ih je previše)";
    case ENOSPC:
        return "na disku nema mesta";
    case EDQUOT:
        return "prekoračena je kvota na disku";
    case EROFS:
        return "disk je samo za čitanje";
    case EIO:
        return "greška pri čitanju ili pisanju na disku";
    case ENAMETOOLONG:
        return "ime je predugačko";
    case EMFILE:
    case ENFILE:
        return "otvoreno je previše datoteka";
    case EFBIG:
        return "datoteka bi bila prevelika";
    case ENOMEM:
        return "nema dovoljno memorije";
    case EBUSY:
    case ETXTBSY:
        return "zauzeta je";
    case ENXIO:
    case ENODEV:
        return "uređaj nije dostupan";
    default:
        // Any errno not listed, including an unknown one, keeps the system's own text after a
        // Serbian lead.
        return std::string("greška sistema: ") + std::strerror(err);
    }
}

std::string SerbianReason(const FileError& error) {
    // A code of 0 marks the program's own refusal, whose Reason() is already in its words; a
    // nonzero code is translated, so FromErrno(path, ENOENT) yields "ne postoji" rather than the
    // system's text.
    return error.Code() != 0 ? SerbianReason(error.Code()) : error.Reason();
}

std::string SerbianFileSentence(const std::string& lead, const FileError& error) {
    // Only the plain constructor leaves Path() empty, and its message is already a whole sentence,
    // so `lead` is not added.
    if (error.Path().empty()) {
        return error.what();
    }
    // For example, with lead "Datoteka Tabela.dat ne može da se pročita" and Path()
    // "/x/Tabela.dat" with ENOENT, this gives "Datoteka Tabela.dat ne može da se pročita: ne
    // postoji (/x/Tabela.dat)."
    return lead + ": " + SerbianReason(error) + " (" + error.Path() + ").";
}

} // namespace trivel
