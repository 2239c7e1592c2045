import { type RefObject, useEffect } from "react";
import { scrollParentOf } from "./scrollParent";

// Asks for more history whenever the footer comes within 400 px of the
// visible area. A new observer reports at once; the caller ignores requests
// while a page is loading.
export function useLoadMoreObserver(
  footer: RefObject<HTMLElement>,
  hasMore: boolean,
  onLoadMore: (() => void) | undefined,
): void {
  useEffect(() => {
    const element = footer.current;
    if (!hasMore || !onLoadMore || !element || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) onLoadMore();
      },
      { root: scrollParentOf(element), rootMargin: "400px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [footer, hasMore, onLoadMore]);
}
