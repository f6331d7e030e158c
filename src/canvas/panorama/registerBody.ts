import { registerNodeBody } from '../view/nodes/nodeBodies';
import { PanoramaNodeBody } from './PanoramaNodeBody';

registerNodeBody('panorama', PanoramaNodeBody);
