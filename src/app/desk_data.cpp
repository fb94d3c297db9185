#include "app/desk_data.h"

namespace mendora {

DeskData::DeskData(Session& session)
    : session(session), orders(dm, session), catalogues(dm), users(dm), clients(dm), stock(dm)
{}

DeskData::~DeskData()
{
    try {
        dm.PostAll();
    } catch (const std::exception&) {
        // Nobody is left to be told at exit.
    }
}

} // namespace mendora
