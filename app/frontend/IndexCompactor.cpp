/*
 * Renumbers indices in one pass through a lookup table that is all zeros between calls: {7, 3, 7}
 * becomes {0, 1, 0} with used {7, 3}.
 */
#include "app/frontend/IndexCompactor.h"

namespace app::frontend {

void IndexCompactor::Compact(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
    if (m_newNumber.size() < vertexCount) m_newNumber.resize(vertexCount, 0);
    m_indices.clear();
    m_used.clear();
    m_indices.reserve(indices.size());
    for (const std::uint32_t i : indices) {
        std::uint32_t& number = m_newNumber[i];
        if (number == 0) {
            m_used.push_back(i);
            number = static_cast<std::uint32_t>(m_used.size());
        }
        m_indices.push_back(number - 1);
    }
    // Resets just the touched entries, so the cost follows the vertices used, not the array's
    // size.
    for (const std::uint32_t i : m_used) m_newNumber[i] = 0;
}

}  // namespace app::frontend
