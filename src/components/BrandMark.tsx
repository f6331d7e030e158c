import { Film } from 'lucide-react';

/** The square accent mark with the film icon. */
export function BrandMark({ size = 38 }: { size?: number }) {
  return (
    <span className="brand-mark" style={{ width: size, height: size }} aria-hidden="true">
      <Film size={Math.round(size * 0.52)} strokeWidth={2.2} />
    </span>
  );
}
